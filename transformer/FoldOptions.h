#pragma once

#include "transformer/ColdData.h"
#include "transformer/FoldingTable.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace transformer {

// Whose customs spell the letters the language writes with marks (tools/language_rules.py names
// each rule's source). None is the folding table as it is.
enum class Language : std::uint8_t
{
    None,
    German,
    DanishNorwegian,
    Swedish,
    Finnish,
    Icelandic,
    Dutch,
    Turkish,
};

// What becomes of characters of scripts other than Latin.
enum class ScriptMode : std::uint8_t
{
    Question,      // "?", as the folding table has it
    Transliterate, // spelled in Latin letters where a source gives a sound spelling
    Keep,          // written unchanged (UTF-8), their combining marks with them
};

struct FoldOptions
{
    Language language = Language::None;
    ScriptMode scripts = ScriptMode::Question;

    bool operator==(const FoldOptions&) const = default;
};

// The language of a code such as "de" or "nb", or "none"; nullopt for any other.
std::optional<Language> languageByCode(std::string_view code);

// A language's own spelling of one of its letters.
struct LanguageRule
{
    char32_t character;
    FoldEntry entry;
};

// Spells characters under options one after another: in keep mode a combining mark or an invisible
// format character after a kept character is kept too, so the speller remembers the last one.
class OptionSpeller
{
public:
    explicit OptionSpeller(const FoldOptions& options)
        : m_options(options)
    {}

    // The spelling of c, which must not be above U+10FFFF: a kept character as its own UTF-8,
    // held until the next call.
    const FoldEntry& spell(char32_t c);

    // True when the last character spelled was kept as it is, not as a mark that follows one.
    bool keptLast() const { return m_keptLast; }

    // ASCII, spelled as itself under every option, was written without asking: a mark after it
    // belongs to no kept character.
    void passedAscii()
    {
        m_afterKept = false;
        m_keptLast = false;
    }

    // Whether c's spelling would start with a small letter; the speller is left as it is.
    bool spellsSmallFirst(char32_t c) const;

private:
    const LanguageRule* ruleFor(char32_t c) const;
    // c's spelling but for keep mode's own: its language's, the other scripts' or the table's.
    const FoldEntry& folded(char32_t c, const LanguageRule* rule) const;

    FoldOptions m_options;
    bool m_afterKept = false;
    bool m_keptLast = false;
    FoldEntry m_kept{};
};

// The generated data (tools/generate_folding_table.py).
struct LanguageCode
{
    const char* code;
    Language language;
};

struct CodePointRange
{
    char32_t first;
    char32_t last;
};

// Indexed by Language.
extern const std::span<const LanguageRule> kLanguageRules[];
extern const LanguageCode kLanguageCodes[11];
// The folding table with other scripts transliterated, in the folding table's layout.
QUILLSTRIP_COLD_DATA extern const FoldEntry kScriptFoldEntries[];
QUILLSTRIP_COLD_DATA extern const std::uint16_t kScriptFoldBlocks[][1 << kFoldBlockBits];
QUILLSTRIP_COLD_DATA extern const std::uint16_t kScriptFoldBlockOfCodePoint[];
// What keep mode keeps, in order.
QUILLSTRIP_COLD_DATA extern const CodePointRange kKeptRanges[];
extern const std::size_t kKeptRangeCount;

} // namespace transformer
