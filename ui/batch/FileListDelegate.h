#pragma once

#include <QStyledItemDelegate>

namespace batchwin {

// Draws each entry of the file list with its path shortened in the middle of the folder part, so
// the file name shows whole however long the folder is.
class FileListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace batchwin
