/*
 * Parses each transformer report, adds its character counts to a running total and words that
 * total in the filter's terms.
 */
#include "common/ConversionReportText.h"

#include "common/CodePage.h"

#include <string_view>

namespace common {

QString ConversionReportText::add(const QByteArray& report)
{
    const transformer::ConversionReport read = transformer::readMachineReadableReport(
        std::string_view(report.constData(), static_cast<std::size_t>(report.size())));
    m_characters.add(read.characters);
    // An empty QString when the transformer did not guess a page.
    return read.guessedPage ? codePageNameText(*read.guessedPage) : QString();
}

QString ConversionReportText::charactersSentence() const
{
    // m_kept chooses the wording for letters that were kept rather than replaced.
    return QString::fromStdString(transformer::charactersSummary(
        m_characters, m_kept ? transformer::ScriptMode::Keep : transformer::ScriptMode::Question));
}

} // namespace common
