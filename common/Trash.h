#pragma once

#include <QString>

namespace common {

// Moves the file to the desktop's trash (the freedesktop trash that file managers show), from
// where the user restores it. False, with the file where it was, when no trash takes it.
bool moveToTrash(const QString& path);

// Why an original was kept instead of replaced.
inline QString notTrashedReason()
{
    return QStringLiteral("the original could not be moved to the trash");
}

} // namespace common
