/*
 * Keeps the file name whole and elides the middle of the folder part; with no folder, or no room
 * even for an ellipsis, the whole path is elided instead.
 */
#include "ui/batch/PathElision.h"

#include <QDir>
#include <QFontMetrics>

namespace batchwin {

QString elidePathKeepingName(const QString& path, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    // With no separator, the name is the whole path and the folder is empty.
    const QString name = path.mid(path.lastIndexOf(QDir::separator()) + 1);
    const QString folder = path.left(path.size() - name.size());
    const int folderWidth = width - metrics.horizontalAdvance(name);
    const QString ellipsis(QChar(0x2026));
    if (folder.isEmpty() || folderWidth < metrics.horizontalAdvance(ellipsis))
        return metrics.elidedText(path, Qt::ElideMiddle, width);
    return metrics.elidedText(folder, Qt::ElideMiddle, folderWidth) + name;
}

} // namespace batchwin
