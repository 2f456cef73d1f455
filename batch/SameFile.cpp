#include "batch/SameFile.h"

#include "transformer/io/PlatformFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace batch {

QString identityKey(const QString& path)
{
#ifdef _WIN32
    const QByteArray name = path.toUtf8(); // the platform layer reads UTF-8 names on Windows
#else
    const QByteArray name = QFile::encodeName(path);
#endif
    return QString::fromStdString(transformer::platform::fileIdentity(name.constData()));
}

QString fileKey(const QString& path)
{
    const QString identity = identityKey(path);
    return identity.isEmpty() ? keyThroughFolder(path) : identity;
}

QString keyThroughFolder(const QString& path)
{
    const QFileInfo file(QDir::cleanPath(path));
    const QString name = file.fileName();
    if (name.isEmpty())
        return path;
    return fileKey(file.path()) + QLatin1Char('/') + name;
}

} // namespace batch
