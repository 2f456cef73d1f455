/*
 * Counts the characters a conversion could not write plainly, formats them as a sentence for
 * people or as lines for programs, and reads those lines back. CharacterCounts keeps one count per
 * character plus a separate tally of those written as "?"; merging adds both. byFrequency fixes
 * the order both formats use. Reading a report back restores the counts through addCount, so
 * anyQuestionMark stays false for a report that was read.
 */
#include "transformer/ConversionReport.h"

#include "transformer/CodePages.h"
#include "transformer/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>

namespace transformer {

namespace {

// Every character named a question mark (or a question mark ornament) in Unicode.
constexpr char32_t kQuestionMarks[] = {0x3F,   0xBF,   0x55E,  0x61F,  0x1367,  0x1945,  0x2370,
                                       0x2753, 0x2754, 0x2CFA, 0x2CFB, 0x2E2E,  0x2E54,  0xA60F,
                                       0xA6F7, 0xFE16, 0xFE56, 0xFF1F, 0x11143, 0x1E95F, 0x1FBC4};

} // namespace

bool hadNoPlainForm(char32_t c, const FoldEntry& spelling)
{
    // True only when the spelling is exactly "?" and c is not itself in the question mark list:
    // U+003F also spells as "?" but is in the list, so it gives false.
    return spelling.length == 1 && spelling.text[0] == '?' &&
           std::find(std::begin(kQuestionMarks), std::end(kQuestionMarks), c) ==
               std::end(kQuestionMarks);
}

void CharacterCounts::add(const CharacterCounts& other)
{
    // A character present in both sets has its two counts summed.
    for (const auto& [character, count] : other.m_counts)
        m_counts[character] += count;
    m_questionMarks += other.m_questionMarks;
}

std::uint64_t CharacterCounts::total() const
{
    std::uint64_t sum = 0;
    for (const auto& entry : m_counts)
        sum += entry.second;
    return sum;
}

std::vector<std::pair<char32_t, std::uint64_t>> CharacterCounts::byFrequency() const
{
    std::vector<std::pair<char32_t, std::uint64_t>> counts(m_counts.begin(), m_counts.end());
    std::sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        // Higher count first, and equal counts by lower code point: {A:2, B:2, C:5} becomes C, A,
        // B.
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    return counts;
}

std::string charactersSummary(const CharacterCounts& counts, ScriptMode scripts)
{
    const std::uint64_t total = counts.total();
    if (total == 0)
        return {};
    // A total of 1 takes the singular "character had"; any other total takes the plural.
    std::string text = std::to_string(total) + (total == 1 ? " character had" : " characters had") +
                       " no plain form" +
                       (scripts == ScriptMode::Keep ? " and were kept unchanged:" : ":");
    const char* separator = " ";
    for (const auto& [character, count] : counts.byFrequency()) {
        text += separator;
        utf8::append(text, character);
        text += " (" + std::to_string(count) + ")";
        separator = ", ";
    }
    return text;
}

std::string machineReadableReport(const ConversionReport& report)
{
    std::string text;
    for (const auto& [character, count] : report.characters.byFrequency()) {
        char codePoint[16];
        // %04X pads to at least four hex digits, so 0x4E2D gives "U+4E2D " and code points above
        // FFFF give five or six digits; 16 bytes hold the longest form with its space and
        // terminator.
        std::snprintf(codePoint, sizeof codePoint, "U+%04X ", static_cast<unsigned>(character));
        text += codePoint + std::to_string(count) + "\n";
    }
    if (report.guessedPage)
        text += "guessed " + std::string(codePageName(*report.guessedPage)) + "\n";
    return text;
}

ConversionReport readMachineReadableReport(std::string_view text)
{
    ConversionReport report;
    constexpr std::string_view guessed = "guessed ";
    // Only lines ended by LF are read, so trailing text without an LF (a report cut short) is
    // ignored.
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (line.starts_with(guessed)) {
            // A later "guessed" line replaces what an earlier one set.
            report.guessedPage = codePageByName(line.substr(guessed.size()));
            continue;
        }
        std::uint32_t codePoint = 0;
        std::uint64_t count = 0;
        const char* const last = line.data() + line.size();
        if (!line.starts_with("U+"))
            continue;
        const auto [codePointEnd, codePointError] =
            std::from_chars(line.data() + 2, last, codePoint, 16);
        // The hex digits must be followed by exactly one space: in "U+4E2D 6" parsing stops at the
        // space, and a line ending straight after the digits is skipped.
        if (codePointError != std::errc() || codePointEnd == last || *codePointEnd != ' ')
            continue;
        const auto [countEnd, countError] = std::from_chars(codePointEnd + 1, last, count);
        // Anything after the count, even a space, makes the line be skipped.
        if (countError == std::errc() && countEnd == last)
            report.characters.addCount(static_cast<char32_t>(codePoint), count);
    }
    return report;
}

} // namespace transformer
