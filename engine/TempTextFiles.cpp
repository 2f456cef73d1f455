/*
 * Keeps one conversion's input and output text files in a private folder that writeInput() creates
 * on first use inside tempFolder(). runTransformer() and readOutput() need that folder and throw
 * common::AppError before it exists. The existence checks and removals quietly do nothing without
 * it. The folder and its files last as long as this object.
 */
#include "engine/TempTextFiles.h"

#include "common/AppError.h"
#include "common/FileHelpers.h"
#include "engine/RunAndWait.h"
#include "engine/TempFolder.h"

#include <QDir>

namespace engine {

namespace {

using common::AppError;

constexpr int HiddenWindow = 0;

} // namespace

TempTextFiles::TempTextFiles() = default;

TempTextFiles::~TempTextFiles() = default;

void TempTextFiles::writeInput(const QString& text, const QString& lineEnd)
{
    if (!m_folder) {
        const QString folder = tempFolder();
        // QTemporaryDir replaces the trailing XXXXXX with a unique name and, by default, removes
        // the folder with its contents when destroyed.
        auto made = std::make_unique<QTemporaryDir>(folder + QStringLiteral("/text-XXXXXX"));
        if (!made->isValid()) {
            throw AppError(AppError::PermissionDenied,
                           QStringLiteral("%1: %2").arg(folder, made->errorString()));
        }
        // Stored only after success, so a failed attempt leaves m_folder empty and the next
        // writeInput() tries again.
        m_folder = std::move(made);
    }
    // Later calls reuse the same folder and overwrite Input.txt.
    common::WriteTextFile(text, inputPath(), lineEnd);
}

bool TempTextFiles::inputExists() const
{
    // The check short-circuits, so IsExistingFile() is never asked about the empty path that
    // pathOf() gives without a folder.
    return m_folder && common::IsExistingFile(inputPath());
}

qint32 TempTextFiles::runTransformer(ProcessRunner& runner,
                                     const QStringList& optionArguments) const
{
    requireFolder();
    // The transformer gets the input path first, then the output path, then any options, in that
    // order.
    return RunAndWait(runner,
                      deployedTransformerPath(),
                      QStringList{inputPath(), outputPath()} + optionArguments,
                      HiddenWindow);
}

void TempTextFiles::removeInput() const
{
    if (m_folder) {
        common::RemoveFile(inputPath());
    }
}

bool TempTextFiles::outputExists() const
{
    return m_folder && common::IsExistingFile(outputPath());
}

QString TempTextFiles::readOutput() const
{
    requireFolder();
    return common::ReadTextFile(outputPath());
}

void TempTextFiles::removeOutput() const
{
    if (m_folder) {
        common::RemoveFile(outputPath());
    }
}

QString TempTextFiles::inputPath() const
{
    return pathOf(QStringLiteral("Input.txt"));
}

QString TempTextFiles::outputPath() const
{
    return pathOf(QStringLiteral("Output.txt"));
}

QString TempTextFiles::pathOf(const QString& name) const
{
    // Without a folder this returns an empty path, which callers guard against through m_folder or
    // requireFolder().
    return m_folder ? m_folder->path() + QDir::separator() + name : QString();
}

void TempTextFiles::requireFolder() const
{
    if (!m_folder) {
        throw AppError(AppError::InvalidArgument,
                       QStringLiteral("The text has not been written for the converter yet."));
    }
}

} // namespace engine
