#pragma once

#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>
#include <QTreeView>

namespace batchwin {

// The batch window's file list control: one column in report form, accepts dropped file lists,
// reorders its entries by dragging (each step exchanges the dragged entry with the one under the
// pointer) and asks the window to remove the selected entry on double-click or Delete.
// Positions are taken relative to the list, so scrolling at its edges works wherever it is.
// The single column is never narrower than the list, and paths lose the middle of their folder.
class FileListView : public QTreeView
{
    Q_OBJECT

public:
    explicit FileListView(QWidget* parent = nullptr);

    bool isItemDragging() const { return m_itemDragging; }

    // Exchanges the selected entry with its neighbour `step` places away, as a drag onto that
    // neighbour does; the moved text stays selected.
    void moveSelectedEntry(int step);

signals:
    void removeRequested();
    // Alt+Up (-1) or Alt+Down (+1): move the selected entry one place.
    void moveRequested(int step);
    // An entry was pressed and is now the dragged one.
    void entryClicked();
    // The mouse button went up: any drag is over.
    void released();
    void filesDropped(const QStringList& paths);
    // Dropped files whose names the file-name encoding cannot read, shown as batch::shownNativeName
    // does.
    void unreadableNamesDropped(const QStringList& shownNames);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void exchangeWithEntryAt(const QPoint& position);
    bool exchangeEntries(const QModelIndex& from, const QModelIndex& to);
    void fillWidth();
    void scrollNeighbourIntoView(int row, const QPoint& position);

    bool m_itemDragging = false;
    QPersistentModelIndex m_draggedItem;
};

} // namespace batchwin
