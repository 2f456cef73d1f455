/*
 * Keeps the paths and their root numbers in two parallel lists that every change alters together.
 * Appends wait for the Throttle to insert their rows, while removal and exchange flush it first,
 * so views know every row before rows change. clear resets the shown count along with the data.
 */
#include "ui/batch/FileList.h"

#include "batch/PathNames.h"

namespace batchwin {

FileList::FileList(QObject* parent)
    : QAbstractListModel(parent)
    , m_showAppended(std::chrono::milliseconds(100), [this] { showAppended(); })
{}

// A lone append shows at once; a burst shows its first entry at once and the rest in batches.
void FileList::append(const QString& path, const QString& root)
{
    m_paths.append(path);
    // Each root text is stored once in m_roots and each entry keeps only its number; clear also
    // empties m_roots.
    m_rootOf.append(m_roots.numberOf(root));
    m_showAppended.request();
}

void FileList::showAppended()
{
    // Unshown entries are always the last ones, so one insertion covers them: with 3 shown and 10
    // stored, rows 3 to 9 are inserted.
    if (m_shown == m_paths.size())
        return;
    beginInsertRows({}, m_shown, m_paths.size() - 1);
    m_shown = m_paths.size();
    endInsertRows();
}

void FileList::removeAt(int index)
{
    // Flushing first makes m_shown equal the size, so the removed row is one the views already
    // know.
    m_showAppended.flush();
    beginRemoveRows({}, index, index);
    m_paths.removeAt(index);
    m_rootOf.removeAt(index);
    m_shown = m_paths.size();
    endRemoveRows();
}

void FileList::clear()
{
    beginResetModel();
    m_paths.clear();
    m_rootOf.clear();
    m_roots = {};
    m_shown = 0;
    endResetModel();
}

void FileList::exchange(int first, int second)
{
    m_showAppended.flush();
    m_paths.swapItemsAt(first, second);
    m_rootOf.swapItemsAt(first, second);
    emit dataChanged(index(first), index(first));
    emit dataChanged(index(second), index(second));
}

void FileList::setColumnTitle(const QString& title)
{
    m_columnTitle = title;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

int FileList::rowCount(const QModelIndex& parent) const
{
    // Views see only m_shown rows, so pending appends stay hidden until the throttle fires.
    return parent.isValid() ? 0 : m_shown;
}

QVariant FileList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown)
        return {};
    if (role == Qt::DisplayRole)
        return batch::shownPath(m_paths.at(index.row()));
    // Rich text, so that a long path wraps instead of running off the screen.
    if (role == Qt::ToolTipRole)
        return QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>")
            .arg(batch::shownPath(m_paths.at(index.row())).toHtmlEscaped());
    return {};
}

QVariant FileList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_columnTitle;
    return {};
}

} // namespace batchwin
