#include "transformer/ConversionReport.h"

#include "transformer/CodePages.h"
#include "transformer/Utf8.h"

#include <algorithm>
#include <cstdio>

namespace transformer {

void CharacterCounts::add(const CharacterCounts& other)
{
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
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    return counts;
}

std::string charactersSummary(const CharacterCounts& counts)
{
    const std::uint64_t total = counts.total();
    if (total == 0)
        return {};
    std::string text = std::to_string(total) + (total == 1 ? " character had" : " characters had") +
                       " no plain form:";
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
        std::snprintf(codePoint, sizeof codePoint, "U+%04X ", static_cast<unsigned>(character));
        text += codePoint + std::to_string(count) + "\n";
    }
    if (report.guessedPage)
        text += "guessed " + std::string(codePageName(*report.guessedPage)) + "\n";
    return text;
}

} // namespace transformer
