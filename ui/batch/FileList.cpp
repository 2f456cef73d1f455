#include "FileList.h"

namespace batch {

FileList::FileList(QObject* parent)
    : QAbstractListModel(parent)
{
    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(kShowInterval);
    connect(&m_showTimer, &QTimer::timeout, this, [this] {
        if (m_shown < m_paths.size())
            showAppended();
    });
}

// A lone append shows at once; a burst shows its first entry at once and the rest in batches.
void FileList::append(const QString& path)
{
    m_paths.append(path);
    if (!m_showTimer.isActive())
        showAppended();
}

void FileList::showAppended()
{
    beginInsertRows({}, m_shown, m_paths.size() - 1);
    m_shown = m_paths.size();
    endInsertRows();
    m_showTimer.start();
}

void FileList::removeAt(int index)
{
    if (m_shown < m_paths.size())
        showAppended();
    beginRemoveRows({}, index, index);
    m_paths.removeAt(index);
    m_shown = m_paths.size();
    endRemoveRows();
}

void FileList::clear()
{
    beginResetModel();
    m_paths.clear();
    m_shown = 0;
    endResetModel();
}

void FileList::exchange(int first, int second)
{
    if (m_shown < m_paths.size())
        showAppended();
    m_paths.swapItemsAt(first, second);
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
    return parent.isValid() ? 0 : m_shown;
}

QVariant FileList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown)
        return {};
    if (role == Qt::DisplayRole)
        return m_paths.at(index.row());
    return {};
}

QVariant FileList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_columnTitle;
    return {};
}

} // namespace batch
