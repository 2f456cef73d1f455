#include "ui/batch/FileListDelegate.h"

#include "ui/batch/PathElision.h"

#include <QApplication>
#include <QStyle>

namespace batchwin {

void FileListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QStyle* style = option->widget ? option->widget->style() : QApplication::style();
    // The style keeps this margin on both sides of an item's text.
    const int margin =
        style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1;
    option->text =
        elidePathKeepingName(option->text, option->fontMetrics, option->rect.width() - 2 * margin);
    option->textElideMode = Qt::ElideMiddle;
}

} // namespace batchwin
