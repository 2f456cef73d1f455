#pragma once

#include <QString>
#include <QStringList>

namespace engine {

/// The command line as text, for messages only: the program and each argument in double quotes,
/// joined by one blank. Programs are started from the list itself, never from this text.
QString commandLineText(const QString& program, const QStringList& arguments);

} // namespace engine
