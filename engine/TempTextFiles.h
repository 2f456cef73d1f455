#pragma once

#include "engine/ProcessRunner.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace engine {

/// The main window's temporary input and output files, "Input.txt" and "Output.txt" in a folder
/// of this conversion's own: writeInput() makes it exclusively inside tempFolder(), and it goes
/// with everything in it when this object ends, also after a failure. No two conversions, of this
/// copy of the program or another, ever meet, so none waits for another.
class TempTextFiles
{
public:
    TempTextFiles();

    ~TempTextFiles();

    TempTextFiles(const TempTextFiles&) = delete;

    TempTextFiles& operator=(const TempTextFiles&) = delete;

    /// Makes the conversion's folder when it has none yet and writes `text` followed by `lineEnd`
    /// to the input file (common::WriteTextFile). Throws common::AppError when the folder cannot be
    /// made or the file cannot be written.
    void writeInput(const QString& text, const QString& lineEnd = QStringLiteral("\r\n"));

    /// True when the input file exists.
    bool inputExists() const;

    /// Runs the deployed transformer hidden on the input and output files, followed by
    /// `optionArguments`, and waits (RunAndWait). Throws common::AppError before writeInput() has
    /// made the folder.
    qint32 runTransformer(ProcessRunner& runner, const QStringList& optionArguments = {}) const;

    /// Deletes the input file; silent.
    void removeInput() const;

    /// True when the output file exists.
    bool outputExists() const;

    /// The whole output file as text (common::ReadTextFile). Throws common::AppError before
    /// writeInput() has made the folder.
    QString readOutput() const;

    /// Deletes the output file; silent.
    void removeOutput() const;

    /// The files' paths; empty before writeInput() has made the folder.
    QString inputPath() const;
    QString outputPath() const;

private:
    QString pathOf(const QString& name) const;

    void requireFolder() const;

    std::unique_ptr<QTemporaryDir> m_folder;
};

} // namespace engine
