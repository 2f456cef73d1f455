/*
 * Fills the batch list from a chosen folder tree, the installed samples or a dropped folder, and
 * warns in one message about files whose names cannot be read. Each scan is a batch::FolderScan
 * over m_disk and hands every found path to appendToList, with its starting folder as root. The
 * folder command runs numbered steps under one handler location: it asks for an extension and a
 * folder, stores both, and holds the busy flag while scanning. Both folder scans pass their
 * skipped names to reportUnreadableNames.
 */
#include "ui/batch/FolderCommands.h"

#include "batch/FolderScan.h"
#include "batch/PathNames.h"
#include "common/HandlerRunner.h"
#include "common/SettingsKeys.h"
#include "common/UiServices.h"
#include "ui/batch/FileList.h"
#include "ui/batch/FirstFewLines.h"
#include "ui/batch/SampleLoader.h"

#include <QDir>
#include <QWidget>

#include <optional>

namespace batchwin {

namespace {

const QString ExtensionPrompt =
    QStringLiteral("Enter file extension to load:\r\r(* for all files, txt for all txt files, doc "
                   "for all doc files, etc.)");

} // namespace

// m_realDisk is declared before m_disk, so m_disk refers to a real disk that is already built.
FolderCommands::FolderCommands(Parts parts)
    : m_parts(std::move(parts))
    , m_disk(m_realDisk)
    , m_busy(m_parts.ui, m_parts.window)
{}

FolderCommands::FolderCommands(Parts parts, const batch::FolderSystem& disk)
    : m_parts(std::move(parts))
    , m_disk(disk)
    , m_busy(m_parts.ui, m_parts.window)
{}

batch::FolderScan FolderCommands::scan() const
{
    return batch::FolderScan(m_parts.ui, m_disk);
}

void FolderCommands::appendToList(const QString& path, const QString& root)
{
    m_parts.list.append(path, root);
}

void FolderCommands::addAllFilesInFolder()
{
    using namespace common::settings;
    common::UiServices& ui = m_parts.ui;
    common::SettingsStore& settings = m_parts.settings;
    std::optional<QString> answer;
    QString folder;
    const common::HandlerRunner runner(ui, common::handlerLocation("Form2", "PushButton4_Click"));
    // The collection's own statements report through this handler, with their own lines.
    const batch::FolderScan::StepRunner runStatement = [&](int line,
                                                           const std::function<void()>& statement) {
        runner({{line, statement}});
    };
    runner({
        {100,
         [&] {
             // The last stored extension is the default; only a non-empty answer replaces it.
             answer = ui.inputBox(ExtensionPrompt, {}, readSetting(settings, Extension));
             if (answer && !answer->isEmpty())
                 writeSetting(settings, Extension, *answer);
         }},
        {102,
         [&] {
             // Cancelling or an empty answer ends the handler here, before any folder is asked
             // for.
             if (!answer || answer->isEmpty())
                 common::exitHandler();
         }},
        {104,
         [&] {
             folder = ui.pickFolder(&m_parts.window,
                                    QStringLiteral("Please select folder:"),
                                    readSetting(settings, LastFolder));
         }},
        {106,
         [&] {
             // An empty folder ends the handler before it is stored or any file is scanned.
             if (folder.isEmpty())
                 common::exitHandler();
         }},
        // Written out of sequence in the original handler, so reports of it have always said 334.
        {334, [&] { writeSetting(settings, LastFolder, folder); }},
        {112, [&] { m_busy.set(true); }},
        {114,
         [&] {
             // The pattern is "*." plus the answer: "txt" gives "*.txt" and "*" gives "*.*". Each
             // found path is listed with the chosen folder as its root.
             reportUnreadableNames(scan().AddFolderTreeFiles(
                 folder,
                 QStringLiteral("*.") + answer.value_or(QString()),
                 [&](const QString& path) { appendToList(path, folder); },
                 runStatement));
         }},
        {136, [&] { m_busy.set(false); }},
    });
}

void FolderCommands::loadSampleFiles()
{
    common::runHandler(m_parts.ui,
                       common::handlerLocation("Form2", "PushButton7_Click"),
                       {{100, [&] {
                             // Samples are read from "Samples" under the application folder,
                             // written with native separators and a trailing one.
                             LoadSampleFiles(m_parts.list,
                                             m_parts.settings,
                                             m_parts.ui,
                                             QDir::toNativeSeparators(m_parts.applicationFolder +
                                                                      QStringLiteral("/Samples/")));
                         }}});
}

// A drop has no error report: a file or folder that vanishes or turns unreadable while the tree
// is collected is skipped, and the rest still arrives.
void FolderCommands::addDroppedFolder(const QString& path)
{
    reportUnreadableNames(scan().AddFolderTreeFiles(
        path,
        QStringLiteral("*.*"),
        [&](const QString& entry) { appendToList(entry, path); },
        [](int, const std::function<void()>& statement) {
            // Each statement runs on its own, so a std::exception from one skips that entry and
            // the scan goes on.
            try {
                statement();
            } catch (const std::exception&) {
            }
        }));
}

// Such a name read as text would name another file, or none: the file is never listed under it.
void FolderCommands::reportUnreadableNames(const QStringList& shownNames) const
{
    if (shownNames.isEmpty())
        return;
    QStringList lines;
    for (const QString& name : shownNames)
        lines.append(name + QStringLiteral(": ") + batch::unreadableNameReason());
    // One name gives "1 file was not added:" and three give "3 files were not added:";
    // firstFewLines then lists at most five of them.
    const QString heading = shownNames.size() == 1
                                ? QStringLiteral("1 file was not added:")
                                : QStringLiteral("%1 files were not added:").arg(shownNames.size());
    m_parts.ui.messageBox(
        heading + firstFewLines(lines), common::MessageButtons::Ok, common::MessageIcon::Warning);
}

} // namespace batchwin
