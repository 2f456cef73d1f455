#include "engine/TempFolder.h"

#include "common/AppError.h"
#include "engine/EmbeddedTransformer.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

using common::AppError;

QString InTempFolder(const QString& name)
{
    return TempFolder() + QDir::separator() + name;
}

#ifdef Q_OS_UNIX
QString BaseTempFolder()
{
    for (const char* name : {"TEMP", "TMPDIR"}) {
        if (!qEnvironmentVariableIsEmpty(name)) {
            return qEnvironmentVariable(name);
        }
    }
    return QStringLiteral("/tmp");
}

AppError FolderError(int error, const QString& folder)
{
    const int number = (error == ENOENT || error == ENOTDIR) ? AppError::PathNotFound
                       : (error == EACCES || error == EPERM) ? AppError::PermissionDenied
                                                             : AppError::InvalidArgument;
    return AppError(number,
                    QStringLiteral("The temporary folder %1 cannot be used: %2")
                        .arg(folder, QString::fromLocal8Bit(std::strerror(error))));
}
#endif

} // namespace

QString TempFolder()
{
#ifdef Q_OS_UNIX
    const QString folder = BaseTempFolder() + QStringLiteral("/quillstrip-") +
                           QString::number(static_cast<qulonglong>(geteuid()));
    const QByteArray name = QFile::encodeName(folder);
    if (mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST) {
        throw FolderError(errno, folder);
    }

    struct stat info
    {
    };

    if (lstat(name.constData(), &info) != 0) {
        throw FolderError(errno, folder);
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        throw AppError(AppError::PermissionDenied,
                       QStringLiteral("The temporary folder %1 is not private to this user: it "
                                      "must be a folder of your own that only you can open "
                                      "(mode 0700). Remove it or correct it, then try again.")
                           .arg(folder));
    }
    return folder;
#else
    return qEnvironmentVariable("TEMP");
#endif
}

QString DeployedTransformerPath()
{
    return InTempFolder(TransformerFileName());
}

QString InputFilePath()
{
    return InTempFolder(QStringLiteral("Input.txt"));
}

QString OutputFilePath()
{
    return InTempFolder(QStringLiteral("Output.txt"));
}

QString TextFilesLockPath()
{
    return InTempFolder(QStringLiteral("TextFiles.lock"));
}

} // namespace engine
