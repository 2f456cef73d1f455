#pragma once

#include <QByteArray>
#include <QString>

namespace engine {

/// Why `program` could not be started, read from the program file itself: 53 not found, 70 not
/// runnable (a folder or no run permission), 5 anything else.
int StartErrorNumber(const QString& program);

/// A program's standard error as text: decoded by the program's one reading rule (paths in it are
/// raw bytes), without the final line breaks.
QString StandardErrorText(const QByteArray& bytes);

} // namespace engine
