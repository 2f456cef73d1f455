#include "ui/batch/FileListView.h"

#include "batch/PathNames.h"
#include "ui/batch/FileList.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace batch {

namespace {

// Only a list of files is welcome; anything else shows the no-drop cursor.
bool offersFileList(const QMimeData* data)
{
    return data != nullptr && data->hasUrls();
}

} // namespace

FileListView::FileListView(QWidget* parent)
    : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
}

void FileListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (offersFileList(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FileListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (offersFileList(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FileListView::dropEvent(QDropEvent* event)
{
    if (!offersFileList(event->mimeData())) {
        event->ignore();
        return;
    }
    QStringList paths;
    QStringList unreadable;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        // The URL carries the name's bytes; toLocalFile() would turn unreadable ones into U+FFFD.
        const QByteArray native =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (const std::optional<QString> path = PathFromNative(native))
            paths.append(*path);
        else
            unreadable.append(ShownNativeName(native));
    }
    event->acceptProposedAction();
    emit filesDropped(paths);
    if (!unreadable.isEmpty())
        emit unreadableNamesDropped(unreadable);
}

void FileListView::mousePressEvent(QMouseEvent* event)
{
    QTreeView::mousePressEvent(event);
    m_itemDragging = true;
    if (indexAt(event->position().toPoint()).isValid()) {
        m_draggedItem = currentIndex();
        emit entryClicked();
    }
}

void FileListView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_itemDragging) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    exchangeWithEntryAt(event->position().toPoint());
}

// An exchange, not a shift: jumping from entry 1 to entry 4 swaps those two and leaves 2 and 3.
void FileListView::exchangeWithEntryAt(const QPoint& position)
{
    const QModelIndex hoverItem = indexAt(position);
    auto* list = qobject_cast<FileList*>(model());
    // The dragged entry may have been removed meanwhile; then the drag does nothing.
    if (list == nullptr || !hoverItem.isValid() || !m_draggedItem.isValid())
        return;
    const int from = m_draggedItem.row();
    const int to = hoverItem.row();
    if (list->at(from) == list->at(to))
        return;
    list->exchange(from, to);
    setCurrentIndex(hoverItem);
    m_draggedItem = hoverItem;
    scrollNeighbourIntoView(to, position);
}

// The pointer's half of the list tells which way the user is heading.
void FileListView::scrollNeighbourIntoView(int row, const QPoint& position)
{
    const int rows = model()->rowCount();
    if (position.y() < viewport()->height() / 2) {
        if (row > 0)
            scrollTo(model()->index(row - 1, 0));
    } else if (row + 1 < rows) {
        scrollTo(model()->index(row + 1, 0));
    }
}

void FileListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    m_itemDragging = false;
    emit released();
}

void FileListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    emit removeRequested();
}

void FileListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        emit removeRequested();
        return;
    }
    QTreeView::keyPressEvent(event);
}

} // namespace batch
