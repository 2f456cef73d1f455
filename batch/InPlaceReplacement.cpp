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
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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

} // namespace

// POSIX keeps more than Qt's permission bits (set-group-id, sticky) and an owner; keep both.
void takeAccessOf(const QString& from, const QString& to)
{
#ifdef _WIN32
    if (!QFile::setPermissions(to, QFile::permissions(from)))
        throw common::AppError(common::AppError::PermissionDenied,
                               QStringLiteral("Cannot keep the permissions of %1").arg(from));
#else
    const QByteArray toName = QFile::encodeName(to);
    // `to` is the temporary file, whose name the user never saw.
    const auto fail = [&](int error) {
        return common::AppError(common::AppError::PermissionDenied,
                                QStringLiteral("Cannot keep the permissions of %1: %2")
                                    .arg(from, QString::fromLocal8Bit(std::strerror(error))));
    };
    struct stat status;
    if (::stat(QFile::encodeName(from).constData(), &status) != 0)
        throw fail(errno);
    const int fd = ::open(toName.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        throw fail(errno);
    // Only a privileged user may hand a file to someone else; the group is kept wherever the user
    // may set it (a group they belong to). Otherwise the file stays the user's own.
    if (::fchown(fd, status.st_uid, status.st_gid) != 0) {
        [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), status.st_gid);
    }
    // After the owner: changing it clears the set-user-id and set-group-id bits.
    const bool modeSet = ::fchmod(fd, status.st_mode & 07777) == 0;
    const int error = errno;
    ::close(fd);
    if (!modeSet)
        throw fail(error);
#endif
}

namespace {

#ifndef _WIN32
// The process's umask, read where no other thread can create a file meanwhile under a cleared
// mask, as setting and restoring it would allow.
mode_t creationMask()
{
    static const mode_t mask = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
                if (line.startsWith("Umask:"))
                    return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
            }
        }
        return mode_t(022);
    }();
    return mask;
}
#endif

// The original's name, which tells whose file a left-over one is, while ".<name>.XXXXXX" fits
// in a file name (255 bytes on common file systems); a generic stem for names near that limit.
QString tempNameStem(const QString& fileName)
{
    constexpr qsizetype MaxNameBytes = 255;
    constexpr qsizetype AddedBytes = 8; // "." before, ".XXXXXX" after
    return QFile::encodeName(fileName).size() + AddedBytes <= MaxNameBytes
               ? fileName
               : QStringLiteral("quillstrip");
}

} // namespace

QString createTempFileBeside(const QString& target)
{
    const QFileInfo info(target);
    const QString pattern = info.absolutePath() + QStringLiteral("/.") +
                            tempNameStem(info.fileName()) + QStringLiteral(".XXXXXX");
    const auto cannotCreate = [&](const QString& reason) {
        return common::AppError(common::AppError::PermissionDenied,
                                QStringLiteral("Cannot create a temporary file in %1: %2")
                                    .arg(info.absolutePath(), reason));
    };
#ifdef _WIN32
    if (info.exists() && !info.isWritable())
        throw common::AppError(common::AppError::PermissionDenied,
                               QStringLiteral("Permission denied"));
    QTemporaryFile file(pattern);
    file.setAutoRemove(false);
    if (!file.open())
        throw cannotCreate(file.errorString());
    return file.fileName();
#else
    // A batch makes one per file: two system calls, where a QFileInfo and a QTemporaryFile take
    // five.
    if (::access(QFile::encodeName(target).constData(), W_OK) != 0 && errno != ENOENT)
        throw common::AppError(common::AppError::PermissionDenied,
                               QStringLiteral("Permission denied"));
    QByteArray name = QFile::encodeName(pattern);
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        throw cannotCreate(QString::fromLocal8Bit(std::strerror(errno)));
    ::close(fd);
    return QFile::decodeName(name);
#endif
}

void replaceWithConverted(const QString& converted, const QString& target)
{
    takeAccessOf(target, converted);
    renameOver(converted, target);
}

void renameOver(const QString& converted, const QString& target)
{
    std::error_code error;
    std::filesystem::rename(fileSystemPath(converted), fileSystemPath(target), error);
    if (error)
        throw common::AppError(common::AppError::PermissionDenied,
                               QStringLiteral("Cannot replace %1: %2")
                                   .arg(target, QString::fromLocal8Bit(error.message())));
}

void placeConverted(const QString& converted, const QString& target)
{
#ifndef _WIN32
    // What the file would have had if created under its name.
    if (::chmod(QFile::encodeName(converted).constData(), 0666 & ~creationMask()) != 0)
        throw common::AppError(common::AppError::PermissionDenied,
                               QStringLiteral("Cannot set the permissions of %1: %2")
                                   .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
#endif
#ifdef __linux__
    // Never over a file that appeared meanwhile; one system call where QFile::rename takes three.
    if (::renameat2(AT_FDCWD,
                    QFile::encodeName(converted).constData(),
                    AT_FDCWD,
                    QFile::encodeName(target).constData(),
                    RENAME_NOREPLACE) == 0)
        return;
    if (errno != EINVAL) {
        const int error = QFileInfo(target).isDir() ? EISDIR : errno;
        throw common::AppError(common::AppError::PermissionDenied,
                               QStringLiteral("cannot write %1: %2")
                                   .arg(target, QString::fromLocal8Bit(std::strerror(error))));
    }
    // A file system without the flag: QFile refuses an existing target its own way.
#endif
    QFile file(converted);
    if (file.rename(target))
        return;
    const QString reason = QFileInfo(target).isDir() ? QString::fromLocal8Bit(std::strerror(EISDIR))
                                                     : file.errorString();
    throw common::AppError(common::AppError::PermissionDenied,
                           QStringLiteral("cannot write %1: %2").arg(target, reason));
}

} // namespace batch
