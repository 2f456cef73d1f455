#include "batch/FolderScan.h"

#include "batch/FolderSystem.h"
#include "common/AppError.h"
#include "common/EventPump.h"
#include "common/FileHelpers.h"
#include "common/HandlerRunner.h"
#include "common/PathHelpers.h"

#include <QFile>

namespace batch {

namespace {

// Longer folder paths and names are left out, as on the platform the scan was made for.
constexpr qsizetype MaxPathLength = 260;

// Exactly these attribute values mark a hidden system folder, which is skipped with its subtree.
constexpr qint32 HiddenSystemFolder =
    FolderSystem::Directory | FolderSystem::Hidden | FolderSystem::System;
constexpr qint32 HiddenSystemLink = HiddenSystemFolder | FolderSystem::ReparsePoint;
// Exactly archive + hidden: a file that is left out of the collection.
constexpr qint32 HiddenArchiveFile = FolderSystem::Archive | FolderSystem::Hidden;

const QChar Separator = common::nativeSeparator();

// The scan's statements carry no line numbers of their own, so its reports name line 0.
constexpr int NoLine = 0;

bool isUnlistableError(const std::exception& error)
{
    const auto* appError = dynamic_cast<const common::AppError*>(&error);
    return appError && (appError->number() == common::AppError::PermissionDenied ||
                        appError->number() == common::AppError::PathNotFound);
}

// A folder whose subfolders cannot be listed is dropped, so its files are not collected either.
void dropIfUnlistable(QStringList& folders, const QString& folder, const std::exception& error)
{
    if (isUnlistableError(error))
        folders.removeOne(folder);
}

} // namespace

bool HasUnusableCharacter(const QString& name)
{
    for (const QChar character : name) {
        const char16_t code = character.unicode();
        // U+FFFD stands for bytes that the file-name encoding could not read.
        if (code < 32 || (code >= 127 && code <= 159) || code == u'?' ||
            code == QChar::ReplacementCharacter)
            return true;
    }
    return QFile::decodeName(QFile::encodeName(name)) != name;
}

FolderScan::FolderScan(common::UiServices& ui, const FolderSystem& disk)
    : m_disk(disk)
    , m_reportErrors(ui,
                     common::handlerLocation(QStringLiteral("AddFolder"),
                                             QStringLiteral("GetSubDirectories2016"),
                                             QStringLiteral("Brenmoor")))
{}

void FolderScan::GetSubDirectories2016(QStringList& folders, bool includeNested) const
{
    // Links can lead back up the tree; every real folder is visited once, so the scan ends.
    Identities seen;
    for (const QString& folder : std::as_const(folders))
        seen.insert(m_disk.folderIdentity(folder));
    collectSubDirectories(folders, includeNested, seen);
}

void FolderScan::collectSubDirectories(QStringList& folders,
                                       bool includeNested,
                                       Identities& seen) const
{
    QStringList found;
    walkEachFolder(folders, found, seen);
    if (includeNested && !found.isEmpty())
        collectSubDirectories(found, true, seen);
    appendPassingFolders(found, folders);
}

void FolderScan::walkEachFolder(QStringList& folders, QStringList& found, Identities& seen) const
{
    bool anyPassed = false;
    // Each entry is examined once, even when a failed walk removes one from `folders`.
    const QStringList entries = folders;
    for (const QString& folder : entries) {
        if (!common::IsFolder(folder) || folder.size() >= MaxPathLength)
            continue;
        common::handlePendingEvents();
        bool passes = true;
        if (anyPassed) {
            try {
                passes = passesHiddenSystemTest(folder);
            } catch (const std::exception& error) {
                dropIfUnlistable(folders, folder, error);
                continue;
            }
        } else {
            // Reported, then walked as if it had passed.
            m_reportErrors({{NoLine, [&] { passes = passesHiddenSystemTest(folder); }}});
        }
        if (!passes)
            continue;
        anyPassed = true;
        try {
            walkSubFolders(folder, found, seen);
        } catch (const std::exception& error) {
            dropIfUnlistable(folders, folder, error);
        }
    }
}

void FolderScan::appendPassingFolders(const QStringList& found, QStringList& folders) const
{
    for (const QString& folder : found) {
        if (!common::IsFolder(folder))
            continue;
        common::handlePendingEvents();
        bool passes = true;
        m_reportErrors({{NoLine, [&] { passes = passesHiddenSystemTest(folder); }}});
        if (passes)
            folders.append(folder);
    }
}

bool FolderScan::passesHiddenSystemTest(const QString& folder) const
{
    const qint32 attributes = m_disk.attributes(folder);
    return (attributes != HiddenSystemFolder && attributes != HiddenSystemLink) ||
           m_disk.isRootFolder(folder);
}

void FolderScan::walkSubFolders(const QString& folder, QStringList& found, Identities& seen) const
{
    const QStringList names = m_disk.subFolderNames(folder);
    for (const QString& name : names) {
        common::handlePendingEvents();
        if (name.size() >= MaxPathLength || HasUnusableCharacter(name))
            continue;
        const QString path = folder + name + Separator;
        const QString identity = m_disk.folderIdentity(path);
        if (!identity.isEmpty() && seen.contains(identity))
            continue;
        seen.insert(identity);
        found.append(path);
    }
}

QStringList FolderScan::ListFilesInFolder(const QString& folder, const QString& pattern) const
{
    return m_disk.fileNames(folder.endsWith(Separator) ? folder : folder + Separator, pattern);
}

QStringList FolderScan::AddFolderTreeFiles(const QString& folder,
                                           const QString& pattern,
                                           const AppendEntry& append,
                                           const StepRunner& runStep) const
{
    const StepRunner run =
        runStep ? runStep : [](int, const std::function<void()>& statement) { statement(); };
    m_disk.takeUnreadableNames();
    // The numbers are the statement lines that the "Add All File(s) In Folder" report names.
    // A folder that already ends with a separator (a root) gets no second one: on POSIX a path
    // beginning "//" would pass CollapseBackslashes as a network path.
    QStringList folders{folder.endsWith(Separator) ? folder : folder + Separator};
    run(116, [&] { GetSubDirectories2016(folders, true); });
    for (const QString& entry : std::as_const(folders)) {
        QStringList names;
        run(122, [&] { names = ListFilesInFolder(entry.chopped(1), pattern); });
        // A name holds no separator, so collapsing the folder alone collapses every path in it.
        const QString collapsedEntry = common::CollapseBackslashes(entry);
        const bool collapses = collapsedEntry != entry;
        for (const QString& name : std::as_const(names)) {
            if (name.startsWith(u'~'))
                continue;
            const QString path = entry + name;
            run(132, [&] {
                if (!m_disk.hasAttributes(path, HiddenArchiveFile))
                    append(collapses ? collapsedEntry + name : path);
            });
        }
    }
    return m_disk.takeUnreadableNames();
}

} // namespace batch
