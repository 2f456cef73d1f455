#pragma once

#include "transformer/FoldOptions.h"
#include "transformer/FoldingTable.h"
#include "transformer/TextDecoding.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace transformer {

// The characters a conversion wrote as "?", or kept unchanged in keep mode: none had a plain form.
class CharacterCounts
{
public:
    void add(char32_t character, bool questionMark)
    {
        ++m_counts[character];
        m_questionMarks += questionMark ? 1 : 0;
    }

    void add(const CharacterCounts& other);

    // count more of character, read back from a report that does not say how they were written.
    void addCount(char32_t character, std::uint64_t count) { m_counts[character] += count; }

    std::uint64_t total() const;

    bool anyQuestionMark() const { return m_questionMarks > 0; }

    // Each character with its count, the most frequent first (then by code point).
    std::vector<std::pair<char32_t, std::uint64_t>> byFrequency() const;

private:
    std::unordered_map<char32_t, std::uint64_t> m_counts;
    std::uint64_t m_questionMarks = 0;
};

struct ConversionReport
{
    CharacterCounts characters;
    // The 8-bit code page the text's lines were read in, when it was guessed.
    std::optional<EightBitCodePage> guessedPage;
};

// True when spelling, the "?" that the folding table writes for a character it cannot spell, stands
// for c: not for a question mark of any script, whose plain form "?" is.
bool hadNoPlainForm(char32_t c, const FoldEntry& spelling);

// "12 characters had no plain form: 中 (6), ☃ (4), ⌘ (2)", in keep mode "12 characters had no
// plain form and were kept unchanged: …", or nothing when there were none.
std::string charactersSummary(const CharacterCounts& counts, ScriptMode scripts);

// For a program that reads the report: a line "U+4E2D 6" per character, the most frequent first,
// then "guessed windows-1250" when the code page was guessed.
std::string machineReadableReport(const ConversionReport& report);

// The report that machineReadableReport wrote, read back; a line it would not write, such as the
// last line of a report cut short, is left out.
ConversionReport readMachineReadableReport(std::string_view text);

} // namespace transformer
