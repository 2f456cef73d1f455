#include "common/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace common {

namespace {

const QFileDevice::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

bool makePrivateFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    return QDir().mkpath(folder) && QFile::setPermissions(folder, OwnerOnly);
}

// The home trash lives in the user's data folder. Where that folder or the trash's own folders
// are missing, or are no folders, Qt files the trash under the current folder: they are made
// first, as private as the data they will hold, and without them there is no home trash.
bool makeHomeTrash()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return false;
    const QString trash = data + QStringLiteral("/Trash");
    return makePrivateFolder(data) && makePrivateFolder(trash) &&
           makePrivateFolder(trash + QStringLiteral("/files")) &&
           makePrivateFolder(trash + QStringLiteral("/info"));
}

} // namespace

bool moveToTrash(const QString& path)
{
    if (!makeHomeTrash())
        return false;
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash))
        return false;
    // Only a trash with an absolute place is one the file manager shows; anything else is undone.
    const QFileInfo trashed(inTrash);
    if (trashed.isAbsolute() && trashed.exists() &&
        trashed.dir().dirName() == QLatin1String("files"))
        return true;
    QFile::rename(inTrash, path);
    return false;
}

} // namespace common
