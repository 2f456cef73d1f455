/*
 * Turns a sample list into its stored form and back by adding or subtracting the key's codes byte
 * by byte in the fallback code page. It also builds a plain sample list from the files of one
 * folder.
 */
#include "batch/SampleList.h"

#include "common/AppError.h"
#include "common/CodePage.h"
#include "common/EventPump.h"

#include <QDir>

namespace batch {

namespace {

int codeOf(char byte)
{
    // Going through unsigned char makes bytes above 127 give 128 to 255 instead of negative
    // numbers.
    return static_cast<unsigned char>(byte);
}

QByteArray codesOf(const QString& text)
{
    return common::encodeEightBit(text, transformer::fallbackCodePage());
}

QString textOf(const QByteArray& codes)
{
    return common::decodeEightBit(codes, transformer::fallbackCodePage());
}

} // namespace

QString scrambleText(const QString& text, const QString& key)
{
    Q_ASSERT(!key.isEmpty());
    QByteArray codes = codesOf(text);
    const QByteArray keyCodes = codesOf(key);
    for (qsizetype i = 0; i < codes.size(); ++i) {
        int code = codeOf(codes[i]) + codeOf(keyCodes[i % keyCodes.size()]);
        // Example: a plain code of 200 with a key code of 100 gives 300, which is stored as 45.
        if (code > 255)
            code -= 255;
        codes[i] = static_cast<char>(code);
    }
    return textOf(codes);
}

QString UnscrambleText(const QString& text, const QString& key)
{
    Q_ASSERT(!key.isEmpty());
    if (text.size() > MaxSampleListLength)
        throw common::AppError(common::AppError::InvalidArgument,
                               QStringLiteral("The sample list is longer than 32767 characters."));
    QByteArray codes = codesOf(text);
    const QByteArray keyCodes = codesOf(key);
    for (qsizetype i = 0; i < codes.size(); ++i) {
        common::handlePendingEvents();
        int code = codeOf(codes[i]) - codeOf(keyCodes[i % keyCodes.size()]);
        // Example: a stored 45 with a key code of 100 gives -55, which becomes 200 again. A result
        // of 0 becomes 255, matching a plain 255 that was scrambled.
        if (code <= 0)
            code += 255;
        codes[i] = static_cast<char>(code);
    }
    return textOf(codes);
}

QString sampleListOfFolder(const QString& folder)
{
    QStringList paths;
    // Only files directly in this folder are listed, not those in subfolders, sorted by name. An
    // empty folder gives an empty list.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& file : files)
        paths.append(QDir::toNativeSeparators(file.absoluteFilePath()));
    return paths.join(SampleListSeparator);
}

} // namespace batch
