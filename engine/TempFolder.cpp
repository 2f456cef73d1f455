/*
 * Picks the folder for temporary files and builds from it the per-process folder and the path of
 * the deployed transformer. On Unix, tempFolder tries four candidates in a fixed order: the
 * runtime folder, a fixed per-user folder in the temp base, a mkdtemp folder kept for this run,
 * and a per-user folder under the cache. A candidate is taken only if it passes isUsable; if none
 * does, tempFolder throws. The result is worked out again on each call; only the mkdtemp folders
 * are remembered, and they are removed when the program exits.
 */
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
QString baseTempFolder()
{
    // TEMP wins over TMPDIR, and a variable that is set but empty is skipped; with neither set,
    // the base is /tmp.
    for (const char* name : {"TEMP", "TMPDIR"}) {
        if (!qEnvironmentVariableIsEmpty(name)) {
            return qEnvironmentVariable(name);
        }
    }
    return QStringLiteral("/tmp");
}

QString userNumber()
{
    return QString::number(static_cast<qulonglong>(geteuid()));
}

// The user's own folder (not a link to one) that no one else may open, on a file system that
// lets the deployed transformer run.
bool isUsable(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);

    struct stat info
    {
    };

    struct statvfs fileSystem
    {
    };

    // lstat does not follow a link, so a link to a folder fails S_ISDIR. The folder must belong to
    // the effective user, give no rights to group or others, and sit on a file system not mounted
    // noexec.
    return !folder.isEmpty() && lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0 &&
           statvfs(name.constData(), &fileSystem) == 0 && (fileSystem.f_flag & ST_NOEXEC) == 0;
}

std::optional<QString> ifUsable(const QString& folder)
{
    return isUsable(folder) ? std::optional(folder) : std::nullopt;
}

// The folder of that name, made private when missing; a name someone else holds is not used.
std::optional<QString> ownFolder(const QString& folder)
{
    // The mkdir result is ignored: if the name already exists, whoever made it, ifUsable decides
    // whether it may be used.
    mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
    return ifUsable(folder);
}

std::optional<QString> runtimeFolder()
{
    return ifUsable(qEnvironmentVariable("XDG_RUNTIME_DIR"));
}

std::optional<QString> namedFolderInTemp()
{
    return ownFolder(baseTempFolder() + QStringLiteral("/quillstrip-") + userNumber());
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
        // A folder made earlier is reused while it still passes the checks. Otherwise a new one
        // replaces it in the map, and only the newest folder per base is removed at exit.
        if (known != m_folders.end() && isUsable(known->second)) {
            return known->second;
        }
        // For example, with base /tmp and effective user 1000, mkdtemp fills the trailing XXXXXX
        // of ".../<prefix>-1000-XXXXXX" and creates the folder with owner-only rights.
        QByteArray pattern =
            QFile::encodeName(base + QStringLiteral("/quillstrip-") + userNumber()) + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            return std::nullopt;
        }
        m_folders[base] = QFile::decodeName(pattern);
        return ifUsable(m_folders[base]);
    }

private:
    std::map<QString, QString> m_folders;
};

std::optional<QString> folderForThisRun()
{
    // This is a function-local static, so its destructor removes the folders once, at normal
    // program exit.
    static RunFolders folders;
    return folders.in(baseTempFolder());
}

std::optional<QString> cacheFolder()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty()) {
        cache = QDir::homePath() + QStringLiteral("/.cache");
    }
    QDir().mkpath(cache);
    return ownFolder(cache + QStringLiteral("/quillstrip"));
}
#endif

} // namespace

QString tempFolder()
{
#ifdef Q_OS_UNIX
    // The first candidate that returns a folder wins, so a usable XDG_RUNTIME_DIR is always
    // preferred.
    for (const auto candidate : {runtimeFolder, namedFolderInTemp, folderForThisRun, cacheFolder}) {
        if (const std::optional<QString> folder = candidate()) {
            return *folder;
        }
    }
    throw common::AppError(
        common::AppError::PermissionDenied,
        QStringLiteral("No folder for temporary files could be used: %1 must be a folder that "
                       "you can write, on a file system that allows running programs.")
            .arg(baseTempFolder()));
#else
    return qEnvironmentVariable("TEMP");
#endif
}

QString programFolder()
{
    // The process id keeps folders of different processes apart: pid 4321 gives "<temp>/run-4321".
    return tempFolder() + QDir::separator() + QStringLiteral("run-") +
           QString::number(QCoreApplication::applicationPid());
}

QString deployedTransformerPath()
{
    return programFolder() + QDir::separator() + transformerFileName();
}

} // namespace engine
