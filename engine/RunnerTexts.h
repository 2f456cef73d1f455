#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace engine {

/// What a runner keeps of a program's standard error: the bytes read by the program's one reading
/// rule (paths in the transformer's diagnostic are raw bytes), without the final line breaks.
QString standardErrorTextOf(const QByteArray& bytes);

/// Why `program` with `arguments` did not start, as a runner's standard error text says it.
QString cannotStartText(const QString& program, const QStringList& arguments, const QString& why);

} // namespace engine
