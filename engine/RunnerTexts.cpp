/*
 * Builds the texts a runner keeps about a program: its decoded standard error, and the reason it
 * could not start.
 */
#include "engine/RunnerTexts.h"

#include "engine/CommandLine.h"
#include "transformer/TextDecoding.h"

#include <string_view>

namespace engine {

QString standardErrorTextOf(const QByteArray& bytes)
{
    if (bytes.isEmpty()) // every run that succeeds: the reading rule's set-up is not free
        return {};
    QString text = QString::fromStdString(
        transformer::decodeToUtf8(std::string_view(bytes.constData(), bytes.size())));
    // Every trailing line break is chopped, both LF and CR, so "bad\r\n\n" becomes "bad".
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) {
        text.chop(1);
    }
    return text;
}

QString cannotStartText(const QString& program, const QStringList& arguments, const QString& why)
{
    return QStringLiteral("%1 cannot be started: %2").arg(commandLineText(program, arguments), why);
}

} // namespace engine
