#pragma once

#include "common/HandlerRunner.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace batch {

class FolderSystem;

// True when a folder name holds a character that makes it unusable: a control character (below 32
// or 127 to 159), "?", or one that does not survive the file-name encoding. An empty name is
// usable.
bool HasUnusableCharacter(const QString& name);

// The folder scan of the batch window: walks a folder tree breadth first and collects its files.
class FolderScan
{
public:
    using AppendEntry = std::function<void(const QString& path)>;
    // Runs one numbered statement of the collection; the caller decides what a failure does.
    using StepRunner = std::function<void(int line, const std::function<void()>& statement)>;

    FolderScan(common::UiServices& ui, const FolderSystem& disk);

    // Appends to `folders` (folder paths ending with a separator) every usable folder below them,
    // level by level; with `includeNested` false only the first level. Entries whose subfolders
    // cannot be listed (permission denied, path not found) are removed. Reports its own failures.
    void GetSubDirectories2016(QStringList& folders, bool includeNested) const;

    // The bare names of the existing files in `folder` matching `pattern`, in listing order.
    QStringList ListFilesInFolder(const QString& folder, const QString& pattern) const;

    // Appends every file of the tree under `folder` that matches `pattern`, except names beginning
    // with "~" and files that are exactly archive + hidden, with doubled separators collapsed.
    // Failures pass to `runStep`; without one they propagate. Returns the files left out because
    // the file-name encoding cannot read their names, shown as shownNativeName does.
    QStringList AddFolderTreeFiles(const QString& folder,
                                   const QString& pattern,
                                   const AppendEntry& append,
                                   const StepRunner& runStep = {}) const;

private:
    using Identities = QSet<QString>;

    void collectSubDirectories(QStringList& folders, bool includeNested, Identities& seen) const;
    void walkEachFolder(QStringList& folders, QStringList& found, Identities& seen) const;
    void appendPassingFolders(const QStringList& found, QStringList& folders) const;
    bool passesHiddenSystemTest(const QString& folder) const;
    void walkSubFolders(const QString& folder, QStringList& found, Identities& seen) const;

    const FolderSystem& m_disk;
    // Shows the scan's own error reports, as "Brenmoor2021/08/31.AddFolder.GetSubDirectories2016".
    common::HandlerRunner m_reportErrors;
};

} // namespace batch
