#include "FileList.h"

namespace batch {

void FileList::append(const QString& path)
{
    const int row = m_paths.size();
    beginInsertRows({}, row, row);
    m_paths.append(path);
    endInsertRows();
}

void FileList::removeAt(int index)
{
    beginRemoveRows({}, index, index);
    m_paths.removeAt(index);
    endRemoveRows();
}

void FileList::clear()
{
    beginResetModel();
    m_paths.clear();
    endResetModel();
}

void FileList::exchange(int first, int second)
{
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
    return parent.isValid() ? 0 : m_paths.size();
}

QVariant FileList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_paths.size())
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
