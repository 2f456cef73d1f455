#include "batch/SameFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace batch {

namespace {

#ifdef _WIN32
struct Identity
{
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;

    QString key() const
    {
        return QStringLiteral("%1:%2:%3").arg(volume).arg(indexHigh).arg(indexLow);
    }
};

bool identityOf(const QString& path, Identity& identity)
{
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()),
                                    0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr,
                                    OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    identity = {
        information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
    return known;
}
#else
struct Identity
{
    dev_t device;
    ino_t inode;

    QString key() const { return QStringLiteral("%1:%2").arg(device).arg(inode); }
};

bool identityOf(const QString& path, Identity& identity)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    identity = {status.st_dev, status.st_ino};
    return true;
}
#endif

} // namespace

QString identityKey(const QString& path)
{
    Identity identity{};
    return identityOf(path, identity) ? identity.key() : QString();
}

QString fileKey(const QString& path)
{
    const QString identity = identityKey(path);
    if (!identity.isEmpty())
        return identity;
    const QFileInfo file(QDir::cleanPath(path));
    const QString name = file.fileName();
    if (name.isEmpty())
        return path;
    return fileKey(file.path()) + QLatin1Char('/') + name;
}

} // namespace batch
