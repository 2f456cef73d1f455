#pragma once

#include "batch/SharedTexts.h"
#include "ui/batch/Throttle.h"

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

namespace batchwin {

// The batch window's ordered list of paths: duplicates allowed, new entries at the end. Besides
// the text an entry keeps the folder it was collected from, if any, so its result keeps its place
// below that folder. Indexes are 0-based here; the window shows them in this order.
//
// Appends reach the list at once; views learn of them at most every 100 ms, because a
// folder scan appends thousands of paths while it lets window events through, and repainting the
// list after every one of them would make the scan crawl.
class FileList : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit FileList(QObject* parent = nullptr);

    // `root`: the folder whose tree `path` was collected from; empty for a file added alone.
    void append(const QString& path, const QString& root = {});

    int count() const { return m_paths.size(); }

    const QString& at(int index) const { return m_paths.at(index); }

    const QString& rootAt(int index) const { return m_roots.at(m_rootOf.at(index)); }

    // Exact, case-sensitive comparison.
    bool contains(const QString& path) const { return m_paths.contains(path); }

    void removeAt(int index);
    void clear();
    // Swaps the texts (and roots) of two entries; the entries themselves stay where they are.
    void exchange(int first, int second);
    void setColumnTitle(const QString& title);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void showAppended();

    QStringList m_paths;
    QList<int> m_rootOf; // each entry's number in m_roots
    batch::SharedTexts m_roots;
    // Entries 0 .. m_shown-1 are the rows views know of.
    int m_shown = 0;
    Throttle m_showAppended;
    QString m_columnTitle;
};

} // namespace batchwin
