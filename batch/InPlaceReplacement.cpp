#include "batch/InPlaceReplacement.h"

#include "common/AppError.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace batch {

namespace {

std::filesystem::path fileSystemPath(const QString& path)
{
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// POSIX keeps more than Qt's permission bits (set-group-id, sticky) and an owner; keep both.
void copyAccess(const QString& from, const QString& to)
{
#ifdef _WIN32
    if (!QFile::setPermissions(to, QFile::permissions(from)))
        throw common::AppError(common::AppError::PermissionDenied,
                               QStringLiteral("Cannot set the permissions of %1").arg(to));
#else
    struct stat status;
    const QByteArray fromName = QFile::encodeName(from);
    const QByteArray toName = QFile::encodeName(to);
    if (::stat(fromName.constData(), &status) != 0 ||
        ::chmod(toName.constData(), status.st_mode & 07777) != 0)
        throw common::AppError(common::AppError::PermissionDenied,
                               QStringLiteral("Cannot give %1 the permissions of %2: %3")
                                   .arg(to, from, QString::fromLocal8Bit(std::strerror(errno))));
    // Only a privileged user may hand a file to someone else; otherwise it stays ours.
    [[maybe_unused]] const int ignored = ::chown(toName.constData(), status.st_uid, status.st_gid);
#endif
}

} // namespace

QString CreateTempFileBeside(const QString& target)
{
    const QFileInfo info(target);
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                        QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open())
        throw common::AppError(common::AppError::PermissionDenied,
                               QStringLiteral("Cannot create a temporary file in %1: %2")
                                   .arg(info.absolutePath(), file.errorString()));
    return file.fileName();
}

void ReplaceWithConverted(const QString& converted, const QString& target)
{
    copyAccess(target, converted);
    std::error_code error;
    std::filesystem::rename(fileSystemPath(converted), fileSystemPath(target), error);
    if (error)
        throw common::AppError(common::AppError::PermissionDenied,
                               QStringLiteral("Cannot replace %1: %2")
                                   .arg(target, QString::fromLocal8Bit(error.message())));
}

} // namespace batch
