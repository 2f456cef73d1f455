#include "common/ConversionReportText.h"

#include "transformer/CodePages.h"

#include <string_view>

namespace common {

QString ConversionReportText::add(const QByteArray& report)
{
    const transformer::ConversionReport read = transformer::readMachineReadableReport(
        std::string_view(report.constData(), static_cast<std::size_t>(report.size())));
    m_characters.add(read.characters);
    if (!read.guessedPage)
        return {};
    const std::string_view name = transformer::codePageName(*read.guessedPage);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString ConversionReportText::charactersSentence() const
{
    return QString::fromStdString(transformer::charactersSummary(
        m_characters, m_kept ? transformer::ScriptMode::Keep : transformer::ScriptMode::Question));
}

} // namespace common
