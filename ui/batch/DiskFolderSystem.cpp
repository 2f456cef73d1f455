#include "DiskFolderSystem.h"

#include "common/AppError.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <system_error>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace batch {

namespace {

constexpr QDir::SortFlags NameOrder = QDir::Name | QDir::IgnoreCase;

common::AppError systemError(int number, int errorCode)
{
    return common::AppError(number,
                            QString::fromStdString(std::generic_category().message(errorCode)));
}

// "C:\a\" and "/a/" name the same folder as "C:\a" and "/a"; a root keeps its separator.
QString withoutTrailingSeparators(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 &&
           (trimmed.endsWith(QLatin1Char('/')) || trimmed.endsWith(QDir::separator())))
        trimmed.chop(1);
    return trimmed;
}

} // namespace

qint32 DiskFolderSystem::attributes(const QString& path) const
{
    const QFileInfo info(withoutTrailingSeparators(path));
    if (!info.exists() && !info.isSymbolicLink())
        throw systemError(53, ENOENT);
    qint32 bits = 0;
    if (info.isDir())
        bits |= Directory;
    if (info.isFile())
        bits |= Archive;
    if (info.isSymbolicLink())
        bits |= ReparsePoint;
    if (info.fileName().startsWith(QLatin1Char('.')))
        bits |= Hidden;
    if (!info.permission(QFileDevice::WriteOwner))
        bits |= ReadOnly;
    return bits;
}

bool DiskFolderSystem::isRootFolder(const QString& folder) const
{
    return QFileInfo(folder).isRoot();
}

QStringList DiskFolderSystem::subFolderNames(const QString& folder) const
{
    const QFileInfo info(folder);
    if (!info.isDir())
        throw systemError(76, ENOENT);
    // A folder we may not read would list as empty; say why instead, as the walk must drop it.
    if (!info.isReadable() || !info.isExecutable())
        throw systemError(70, EACCES);
    return QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, NameOrder);
}

QStringList DiskFolderSystem::fileNames(const QString& folder, const QString& pattern) const
{
    // Windows reads "*.*" as every name, with or without a dot.
    const QString filter = pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
    // Files only: special files such as FIFOs would block whoever opens them.
    return QDir(folder).entryList({filter}, QDir::Files | QDir::Hidden, NameOrder);
}

QString DiskFolderSystem::folderIdentity(const QString& folder) const
{
#ifdef Q_OS_WIN
    return QFileInfo(folder).canonicalFilePath();
#else
    struct stat status
    {
    };

    if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
        return {};
    return QStringLiteral("%1:%2").arg(status.st_dev).arg(status.st_ino);
#endif
}

} // namespace batch
