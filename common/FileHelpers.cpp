/*
 * File helpers that report failures as AppError, with numbers derived from the path.
 * ReadTextFileAndPage reads the whole file, has the transformer choose a code page from a leading
 * sample and decodes everything with it. The writers encode and write, checking both flush and
 * close. WriteByteFile never replaces an existing path, and RemoveFile falls back to
 * ForceDeleteFile and ignores its errors.
 */
#include "common/FileHelpers.h"

#include "common/AppError.h"
#include "common/CodePage.h"
#include "common/EventPump.h"
#include "transformer/TextDecoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string_view>

namespace common {

namespace {

// The error number follows the path: a missing folder, a missing file, or anything else that
// kept an existing path from being used.
AppError fileError(const QFile& file, const QString& path)
{
    // Example: "/no/such/dir/a.txt" gives 76, an existing folder with no such file gives 53, and
    // an existing file that cannot be used gives 70.
    const QFileInfo info(path);
    int number = AppError::PermissionDenied;
    if (!info.absoluteDir().exists())
        number = AppError::PathNotFound;
    else if (!info.exists())
        number = AppError::FileNotFound;
    return AppError(number, QStringLiteral("%1: %2").arg(file.errorString(), path));
}

void writeAll(QFile& file, const QByteArray& bytes, const QString& path)
{
    // Checks both the byte count and the flush, then checks error() after close, since errors on
    // close only show up there.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw fileError(file, path);
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw fileError(file, path);
}

} // namespace

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool IsExistingFile(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString ReadTextFile(const QString& path, const transformer::SourceEncoding& encoding)
{
    return ReadTextFileAndPage(path, encoding).text;
}

TextFileContents ReadTextFileAndPage(const QString& path,
                                     const transformer::SourceEncoding& encoding)
{
    // A missing path, or an empty one, gives empty contents rather than an error.
    if (!FileExists(path))
        return {};
    const QFileInfo info(path);
    if (info.isDir())
        throw AppError(AppError::PermissionDenied,
                       QStringLiteral("Is a folder, not a file: %1").arg(path));
    // A zero-size file returns the words "empty file" as its text, with no guessed page.
    if (info.size() == 0)
        return {QStringLiteral("empty file"), {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(file, path);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw fileError(file, path);
    const std::string_view all(bytes.constData(), bytes.size());
    // Only the first kCodePageSampleSize bytes decide the page, and the whole file is then decoded
    // with it.
    const transformer::ChosenCodePage chosen =
        transformer::chooseCodePage(encoding, all.substr(0, transformer::kCodePageSampleSize));
    const std::string text = transformer::decodeToUtf8(all, chosen.page);
    TextFileContents contents{QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                              {}};
    if (chosen.guessed)
        contents.guessedPage = codePageNameText(chosen.page);
    return contents;
}

void WriteTextFile(const QString& text, const QString& path, const QString& lineEnd)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw fileError(file, path);
    // lineEnd is appended once after the text. Truncate replaces any existing file.
    writeAll(file, encodeForSystem(text + lineEnd), path);
}

void WriteByteFile(const QByteArray& bytes, const QString& path)
{
    handlePendingEvents();
    // Any existing path, file or folder, is left alone without an error.
    if (FileExists(path))
        return;
    QFile file(path);
    // NewOnly: a file that appeared since the test above is still never overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (FileExists(path))
            return;
        throw fileError(file, path);
    }
    writeAll(file, bytes, path);
}

void RemoveFile(const QString& path)
{
    handlePendingEvents();
    // An empty path or a successful removal ends here. Otherwise a forced delete is tried.
    if (path.isEmpty() || QFile::remove(path))
        return;
    try {
        ForceDeleteFile(path);
    } catch (...) {
        // A file that resists both deletions simply stays.
    }
}

void ForceDeleteFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        throw AppError(QFileInfo(path).absoluteDir().exists() ? AppError::FileNotFound
                                                              : AppError::PathNotFound,
                       QStringLiteral("File not found: %1").arg(path));
    // Adds write permission first, so that a read-only file can still be removed.
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    if (!file.remove())
        throw fileError(file, path);
}

} // namespace common
