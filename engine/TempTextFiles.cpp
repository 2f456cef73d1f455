#include "engine/TempTextFiles.h"

#include "common/AppError.h"
#include "common/FileHelpers.h"
#include "engine/RunAndWait.h"
#include "engine/TempFolder.h"

namespace engine {

namespace {

using common::AppError;

constexpr int HiddenWindow = 0;

// The tests of the file protocol never raise: a refused folder holds no file of ours.
bool ExistsInTempFolder(QString (*path)())
{
    try {
        return common::IsExistingFile(path());
    } catch (const AppError&) {
        return false;
    }
}

void RemoveFromTempFolder(QString (*path)())
{
    try {
        common::RemoveFile(path());
    } catch (const AppError&) {
        // Deletions are silent.
    }
}

} // namespace

TempTextFiles::TempTextFiles() = default;

TempTextFiles::~TempTextFiles() = default;

void TempTextFiles::writeInput(const QString& text)
{
    if (!holdsLock()) {
        auto lock = std::make_unique<QLockFile>(TextFilesLockPath());
        // A conversion can take long; only a holder that no longer runs leaves a stale lock.
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            throw AppError(AppError::PermissionDenied,
                           QStringLiteral("Another conversion is using the temporary files in %1. "
                                          "Please try again when it has finished.")
                               .arg(TempFolder()));
        }
        m_lock = std::move(lock);
    }
    common::WriteTextFile(text, InputFilePath());
}

bool TempTextFiles::inputExists() const
{
    return holdsLock() && ExistsInTempFolder(&InputFilePath);
}

qint32 TempTextFiles::runTransformer(ProcessRunner& runner) const
{
    requireLock();
    return RunAndWait(
        runner, DeployedTransformerPath(), {InputFilePath(), OutputFilePath()}, HiddenWindow);
}

void TempTextFiles::removeInput() const
{
    if (holdsLock()) {
        RemoveFromTempFolder(&InputFilePath);
    }
}

bool TempTextFiles::outputExists() const
{
    return holdsLock() && ExistsInTempFolder(&OutputFilePath);
}

QString TempTextFiles::readOutput() const
{
    requireLock();
    return common::ReadTextFile(OutputFilePath());
}

void TempTextFiles::removeOutput() const
{
    if (holdsLock()) {
        RemoveFromTempFolder(&OutputFilePath);
    }
}

bool TempTextFiles::holdsLock() const
{
    return m_lock && m_lock->isLocked();
}

void TempTextFiles::requireLock() const
{
    if (!holdsLock()) {
        throw AppError(AppError::PermissionDenied,
                       QStringLiteral("The temporary files belong to another conversion."));
    }
}

} // namespace engine
