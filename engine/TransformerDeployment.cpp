#include "engine/TransformerDeployment.h"

#include "common/AppError.h"
#include "common/FileHelpers.h"
#include "engine/TempFolder.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

using common::AppError;

// Both windows can convert at the same time (events run while they wait), so the deployed file
// stays until the last command that deployed it has finished.
int CommandsUsingTheTransformer = 0;

bool isOwnUnsharedFile(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat info
    {
    };

    return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
#else
    Q_UNUSED(path)
    return true;
#endif
}

// Read a block at a time: the transformer is megabytes, which a batch's memory need not hold.
bool holdsExactly(QFile& file, QByteArrayView bytes)
{
    constexpr qsizetype kBlockSize = 64 * 1024;
    QByteArray block(kBlockSize, Qt::Uninitialized);
    for (qsizetype at = 0; at < bytes.size();) {
        const QByteArrayView expected = bytes.sliced(at, std::min(kBlockSize, bytes.size() - at));
        if (file.read(block.data(), expected.size()) != expected.size() ||
            QByteArrayView(block.constData(), expected.size()) != expected)
            return false;
        at += expected.size();
    }
    return true;
}

bool isTrustedCopy(const QString& path, const QByteArray& embedded)
{
    if (!isOwnUnsharedFile(path)) {
        return false;
    }
    QFile file(path);
    return file.size() == embedded.size() && file.open(QIODevice::ReadOnly) &&
           holdsExactly(file, embedded);
}

} // namespace

void deployTransformer(const QByteArray& embedded)
{
    // Counted even when deploying fails: every command removes what it deployed, come what may.
    ++CommandsUsingTheTransformer;
    QDir().mkdir(programFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString path = deployedTransformerPath();
    if (!isTrustedCopy(path, embedded)) {
        common::RemoveFile(path);
        common::WriteByteFile(embedded, path);
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!isTrustedCopy(path, embedded)) {
        throw AppError(AppError::PermissionDenied,
                       QStringLiteral("The transformer cannot be placed at %1: something there "
                                      "could not be replaced.")
                           .arg(path));
    }
}

QString tryDeployTransformer(const QByteArray& embedded)
{
    try {
        deployTransformer(embedded);
        return {};
    } catch (const common::AppError& error) {
        return error.description();
    }
}

void removeDeployedTransformer()
{
    CommandsUsingTheTransformer = std::max(0, CommandsUsingTheTransformer - 1);
    if (CommandsUsingTheTransformer > 0) {
        return;
    }
    try {
        common::RemoveFile(deployedTransformerPath());
        QDir().rmdir(programFolder());
    } catch (const AppError&) {
        // A refused temporary folder holds nothing of ours to remove.
    }
}

} // namespace engine
