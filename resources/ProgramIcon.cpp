/*
 * Builds one icon from every PNG file in a resource folder, each file adding one pixmap to it.
 */
#include "resources/ProgramIcon.h"

#include <QDir>

namespace resources {

QIcon programIcon()
{
    QIcon icon;
    const QDir folder(QStringLiteral(":/quillstrip/icons"));
    for (const QString& name : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        icon.addFile(folder.filePath(name));
    }
    return icon;
}

} // namespace resources
