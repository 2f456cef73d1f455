#pragma once

#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>
#include <QTreeView>

namespace batch {

// The batch window's file list control: one column in report form, accepts dropped file lists,
// reorders its entries by dragging (each step exchanges the dragged entry with the one under the
// pointer) and asks the window to remove the selected entry on double-click or Delete.
class FileListView : public QTreeView
{
    Q_OBJECT

public:
    explicit FileListView(QWidget* parent = nullptr);

    // The icon shown as the list's own cursor while an entry is held; a missing file leaves the
    // standard arrow.
    void setDragCursorFile(const QString& path) { m_dragCursorFile = path; }

    bool isItemDragging() const { return m_itemDragging; }

signals:
    void removeRequested();
    void filesDropped(const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void itemClicked();
    void exchangeWithEntryAt(const QPoint& position);
    void scrollNeighbourIntoView(int row, const QPoint& position);

    QString m_dragCursorFile;
    bool m_itemDragging = false;
    QPersistentModelIndex m_draggedItem;
};

} // namespace batch
