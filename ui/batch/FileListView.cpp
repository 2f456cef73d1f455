#include "ui/batch/FileListView.h"

#include "batch/PathNames.h"
#include "ui/batch/FileList.h"
#include "ui/batch/FileListDelegate.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace batchwin {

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
    setItemDelegate(new FileListDelegate(this));
    connect(header(), &QHeaderView::sectionResized, this, &FileListView::fillWidth);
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
        if (const std::optional<QString> path = batch::pathFromNative(native))
            paths.append(*path);
        else
            unreadable.append(batch::shownNativeName(native));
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
    // The dragged entry may have been removed meanwhile; then the drag does nothing.
    if (!exchangeEntries(m_draggedItem, hoverItem))
        return;
    m_draggedItem = hoverItem;
    scrollNeighbourIntoView(hoverItem.row(), position);
}

void FileListView::moveSelectedEntry(int step)
{
    const QModelIndex selected = currentIndex();
    const QModelIndex neighbour = selected.siblingAtRow(selected.row() + step);
    if (exchangeEntries(selected, neighbour))
        scrollTo(neighbour);
}

// The texts change places and the selection follows the moved text. Equal texts stay as they are.
bool FileListView::exchangeEntries(const QModelIndex& from, const QModelIndex& to)
{
    auto* list = qobject_cast<FileList*>(model());
    if (list == nullptr || !from.isValid() || !to.isValid() ||
        list->at(from.row()) == list->at(to.row()))
        return false;
    list->exchange(from.row(), to.row());
    setCurrentIndex(to);
    return true;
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
    if (event->modifiers() == Qt::AltModifier &&
        (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        emit moveRequested(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool FileListView::viewportEvent(QEvent* event)
{
    const bool handled = QTreeView::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        fillWidth();
    return handled;
}

// The user may widen the column past the list to read long paths, but a narrower column would
// leave a blank strip beside it.
void FileListView::fillWidth()
{
    if (header()->count() > 0 && header()->sectionSize(0) < viewport()->width())
        header()->resizeSection(0, viewport()->width());
}

} // namespace batchwin
