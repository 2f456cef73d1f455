/*
 * Quotes the program and each argument, then joins them: p with {a b} gives "p" "a b".
 */
#include "engine/CommandLine.h"

namespace engine {

QString commandLineText(const QString& program, const QStringList& arguments)
{
    QStringList quoted;
    for (const QString& part : QStringList(program) + arguments) {
        quoted.append(QLatin1Char('"') + part + QLatin1Char('"'));
    }
    return quoted.join(QLatin1Char(' '));
}

} // namespace engine
