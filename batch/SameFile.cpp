/*
 * Maps a path to a FileKey. existingFileKey asks the platform layer for a file's volume and index.
 * fileKey falls back to keyThroughFolder, which calls fileKey on the parent folder, climbing until
 * some folder exists. It then hashes the rest of the name onto that folder's key.
 */
#include "batch/SameFile.h"

#include "transformer/io/PlatformFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>

namespace batch {

std::size_t qHash(const FileKey& key, std::size_t seed) noexcept
{
    // All three fields feed the hash, the same fields the defaulted comparison uses.
    return qHashMulti(seed, key.volume, key.index, key.below);
}

std::optional<FileKey> existingFileKey(const QString& path)
{
#ifdef _WIN32
    const QByteArray name = path.toUtf8(); // the platform layer reads UTF-8 names on Windows
#else
    const QByteArray name = QFile::encodeName(path);
#endif
    const auto identity = transformer::platform::fileIdentity(name.constData());
    if (!identity)
        return std::nullopt;
    return FileKey{identity->volume, identity->index, 0};
}

FileKey fileKey(const QString& path)
{
    const std::optional<FileKey> existing = existingFileKey(path);
    return existing ? *existing : keyThroughFolder(path);
}

FileKey keyThroughFolder(const QString& path)
{
    const QFileInfo file(QDir::cleanPath(path));
    const QString name = file.fileName();
    const FileKey folder = name.isEmpty() ? FileKey{} : fileKey(file.path());
    // The folder's own hash seeds the name's, so "a/b" below one folder differs from "b/a".
    const std::size_t seed = QHashSeed::globalSeed() ^ folder.below;
    const std::size_t below = qHash(name.isEmpty() ? QStringView(path) : QStringView(name), seed);
    // A hash of 0 becomes 1, so a key built through a folder never equals an existing file's key,
    // whose below is 0.
    return FileKey{folder.volume, folder.index, below != 0 ? below : 1};
}

} // namespace batch
