#pragma once

#include "batch/FolderSystem.h"

#include <QRegularExpression>

namespace batch {

// The folder scan's view of the real disk. Attributes follow the POSIX stand-in of the Windows
// bits: directory, hidden for names that begin with ".", read-only when the owner cannot write,
// archive for regular files, reparse point for symbolic links; system is never set.
class DiskFolderSystem : public FolderSystem
{
public:
    qint32 attributes(const QString& path) const override;
    bool hasAttributes(const QString& path, qint32 value) const override;
    bool isRootFolder(const QString& folder) const override;
    QStringList subFolderNames(const QString& folder) const override;
    QStringList fileNames(const QString& folder, const QString& pattern) const override;
    QString folderIdentity(const QString& folder) const override;
    QStringList takeUnreadableNames() const override;

private:
    // The last pattern's expression, kept because a scan lists every folder with the same one.
    mutable QString m_pattern;
    mutable QRegularExpression m_nameFilter;
    // "*" needs no expression: a scan for every file tests no name.
    mutable bool m_matchesEveryName = false;
    // File names left out because they would name another file, or none, once read as text.
    mutable QStringList m_unreadableNames;
};

} // namespace batch
