#include "engine/TempFolder.h"

#include "common/AppError.h"
#include "engine/EmbeddedTransformer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <map>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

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

QString UserNumber()
{
    return QString::number(static_cast<qulonglong>(geteuid()));
}

// The user's own folder (not a link to one) that no one else may open, on a file system that
// lets the deployed transformer run.
bool IsUsable(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);

    struct stat info
    {
    };

    struct statvfs fileSystem
    {
    };

    return !folder.isEmpty() && lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0 &&
           statvfs(name.constData(), &fileSystem) == 0 && (fileSystem.f_flag & ST_NOEXEC) == 0;
}

std::optional<QString> IfUsable(const QString& folder)
{
    return IsUsable(folder) ? std::optional(folder) : std::nullopt;
}

// The folder of that name, made private when missing; a name someone else holds is not used.
std::optional<QString> OwnFolder(const QString& folder)
{
    mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
    return IfUsable(folder);
}

std::optional<QString> RuntimeFolder()
{
    return IfUsable(qEnvironmentVariable("XDG_RUNTIME_DIR"));
}

std::optional<QString> NamedFolderInTemp()
{
    return OwnFolder(BaseTempFolder() + QStringLiteral("/quillstrip-") + UserNumber());
}

// Folders made with mkdtemp for this run, by the base folder they are in; removed at exit.
class RunFolders
{
public:
    ~RunFolders()
    {
        for (const auto& [base, folder] : m_folders) {
            QDir(folder).removeRecursively();
        }
    }

    std::optional<QString> in(const QString& base)
    {
        const auto known = m_folders.find(base);
        if (known != m_folders.end() && IsUsable(known->second)) {
            return known->second;
        }
        QByteArray pattern =
            QFile::encodeName(base + QStringLiteral("/quillstrip-") + UserNumber()) + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            return std::nullopt;
        }
        m_folders[base] = QFile::decodeName(pattern);
        return IfUsable(m_folders[base]);
    }

private:
    std::map<QString, QString> m_folders;
};

std::optional<QString> FolderForThisRun()
{
    static RunFolders folders;
    return folders.in(BaseTempFolder());
}

std::optional<QString> CacheFolder()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty()) {
        cache = QDir::homePath() + QStringLiteral("/.cache");
    }
    QDir().mkpath(cache);
    return OwnFolder(cache + QStringLiteral("/quillstrip"));
}
#endif

} // namespace

QString TempFolder()
{
#ifdef Q_OS_UNIX
    for (const auto candidate : {RuntimeFolder, NamedFolderInTemp, FolderForThisRun, CacheFolder}) {
        if (const std::optional<QString> folder = candidate()) {
            return *folder;
        }
    }
    throw common::AppError(
        common::AppError::PermissionDenied,
        QStringLiteral("No folder for temporary files could be used: %1 must be a folder that "
                       "you can write, on a file system that allows running programs.")
            .arg(BaseTempFolder()));
#else
    return qEnvironmentVariable("TEMP");
#endif
}

QString ProgramFolder()
{
    return TempFolder() + QDir::separator() + QStringLiteral("run-") +
           QString::number(QCoreApplication::applicationPid());
}

QString DeployedTransformerPath()
{
    return ProgramFolder() + QDir::separator() + TransformerFileName();
}

} // namespace engine
