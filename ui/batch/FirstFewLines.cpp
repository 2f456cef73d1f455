/*
 * Joins up to five lines, each after a CRLF break, then counts the rest: seven lines give five and
 * "... and 2 more."
 */
#include "ui/batch/FirstFewLines.h"

#include <algorithm>

namespace batchwin {

namespace {

constexpr qsizetype LinesNamed = 5;

} // namespace

QString firstFewLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines.first(std::min(LinesNamed, lines.size())))
        text += QStringLiteral("\r\n") + line;
    if (lines.size() > LinesNamed)
        text += QStringLiteral("\r\n... and %1 more.").arg(lines.size() - LinesNamed);
    return text;
}

} // namespace batchwin
