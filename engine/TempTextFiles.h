#pragma once

#include "engine/ProcessRunner.h"

#include <QLockFile>
#include <QString>

#include <memory>

namespace engine {

/// The main window's temporary input and output files (InputFilePath(), OutputFilePath()). Their
/// names are fixed for the user, so two copies of the program converting at once would read each
/// other's text: writeInput() takes an inter-process lock in the temporary folder, held until this
/// object ends. Without the lock the files count as absent and are never run, read or deleted.
class TempTextFiles
{
public:
    TempTextFiles();

    ~TempTextFiles();

    TempTextFiles(const TempTextFiles&) = delete;

    TempTextFiles& operator=(const TempTextFiles&) = delete;

    /// Takes the lock and writes `text` followed by CR LF to the input file
    /// (common::WriteTextFile). Throws common::AppError when another conversion holds the lock or
    /// the file cannot be written.
    void writeInput(const QString& text);

    /// True when this conversion holds the lock and the input file exists.
    bool inputExists() const;

    /// Runs the deployed transformer hidden on the input and output files and waits (RunAndWait).
    /// Throws common::AppError without the lock.
    qint32 runTransformer(ProcessRunner& runner) const;

    /// Deletes the input file; silent.
    void removeInput() const;

    /// True when this conversion holds the lock and the output file exists.
    bool outputExists() const;

    /// The whole output file as text (common::ReadTextFile). Throws common::AppError without the
    /// lock.
    QString readOutput() const;

    /// Deletes the output file; silent.
    void removeOutput() const;

private:
    bool holdsLock() const;

    void requireLock() const;

    std::unique_ptr<QLockFile> m_lock;
};

} // namespace engine
