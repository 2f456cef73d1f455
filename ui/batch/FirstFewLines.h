#pragma once

#include <QString>
#include <QStringList>

namespace batchwin {

// The first few of `lines` (files not converted, names not added), one per line after a line
// break each, then how many more there are, so a message box never outgrows the screen.
QString firstFewLines(const QStringList& lines);

} // namespace batchwin
