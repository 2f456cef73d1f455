/*
 * Picks each character's spelling under FoldOptions. A language rule comes first, then the
 * transliterating table or the plain folding table. In keep mode a character in a kept range is
 * written as its own UTF-8. OptionSpeller carries state from call to call, so a mark or format
 * character after a kept character is kept with it. spellsSmallFirst only looks ahead and changes
 * none of that state.
 */
#include "transformer/FoldOptions.h"

#include "transformer/TitleCase.h"
#include "transformer/Utf8.h"

#include <algorithm>
#include <string>

namespace transformer {

namespace {

const FoldEntry& scriptFoldEntry(char32_t c)
{
    // A two-level lookup: c >> kFoldBlockBits chooses a block, and the low bits pick the entry
    // within it.
    constexpr char32_t mask = (1 << kFoldBlockBits) - 1;
    return kScriptFoldEntries[kScriptFoldBlocks[kScriptFoldBlockOfCodePoint[c >> kFoldBlockBits]]
                                               [c & mask]];
}

bool isKept(char32_t c)
{
    const CodePointRange* const end = kKeptRanges + kKeptRangeCount;
    // upper_bound finds the first range starting after c, so only the range before it can hold c.
    // This needs kKeptRanges sorted and not overlapping; with ranges {0x100–0x1FF, 0x300–0x3FF}, c
    // = 0x150 lands before the second range and falls inside the first.
    const CodePointRange* range =
        std::upper_bound(kKeptRanges, end, c, [](char32_t value, const CodePointRange& r) {
            return value < r.first;
        });
    return range != kKeptRanges && c <= range[-1].last;
}

FoldEntry ownUtf8(char32_t c)
{
    // Zeroed first, so the bytes after the UTF-8 stay zero.
    FoldEntry entry{};
    std::string bytes;
    utf8::append(bytes, c);
    std::copy(bytes.begin(), bytes.end(), entry.text);
    entry.length = static_cast<std::uint8_t>(bytes.size());
    return entry;
}

} // namespace

std::optional<Language> languageByCode(std::string_view code)
{
    for (const LanguageCode& known : kLanguageCodes) {
        if (code == known.code)
            return known.language;
    }
    return std::nullopt;
}

const FoldEntry& OptionSpeller::spell(char32_t c)
{
    const LanguageRule* const rule = ruleFor(c);
    const FoldEntry& spelling = folded(c, rule);
    m_keptLast = false;
    // A language rule wins even in keep mode; only keep mode without a rule goes on.
    if (m_options.scripts != ScriptMode::Keep || rule != nullptr)
        return spelling;
    // A mark or format character (spelled as nothing) belongs to the character before it.
    const bool nothing = spelling.length == 0 && c >= 0x80;
    // A mark takes on whether the character before it was kept, and is kept along with it.
    // keptLast stays false for the mark, so it is not counted on its own.
    m_afterKept = nothing ? m_afterKept : isKept(c);
    m_keptLast = m_afterKept && !nothing;
    if (!m_afterKept)
        return spelling;
    // m_kept is overwritten on the next call, which limits how long the returned reference holds.
    m_kept = ownUtf8(c);
    return m_kept;
}

bool OptionSpeller::spellsSmallFirst(char32_t c) const
{
    const LanguageRule* const rule = ruleFor(c);
    // A kept character is written as it is, and a mark is spelled as nothing or kept with the
    // character before it: neither starts with a small ASCII letter.
    if (m_options.scripts == ScriptMode::Keep && rule == nullptr && isKept(c))
        return false;
    return startsWithSmallLetter(folded(c, rule));
}

const FoldEntry& OptionSpeller::folded(char32_t c, const LanguageRule* rule) const
{
    return rule != nullptr                                  ? rule->entry
           : m_options.scripts == ScriptMode::Transliterate ? scriptFoldEntry(c)
                                                            : foldEntry(c);
}

const LanguageRule* OptionSpeller::ruleFor(char32_t c) const
{
    // Only the chosen language's rules are searched, one by one.
    const std::span<const LanguageRule> rules =
        kLanguageRules[static_cast<int>(m_options.language)];
    const auto rule = std::find_if(
        rules.begin(), rules.end(), [c](const LanguageRule& r) { return r.character == c; });
    return rule != rules.end() ? &*rule : nullptr;
}

} // namespace transformer
