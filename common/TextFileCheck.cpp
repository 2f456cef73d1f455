#include "common/TextFileCheck.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <string_view>

namespace common {

namespace {

using namespace std::string_view_literals;

// As much as git reads to tell binary from text.
constexpr qint64 FirstBlockSize = 8000;

bool startsWith(const QByteArray& bytes, std::string_view prefix)
{
    return bytes.startsWith(QByteArrayView(prefix.data(), qsizetype(prefix.size())));
}

// Formats whose first bytes hold no NUL that would give them away.
constexpr std::array BinarySignatures = {
    "\x89PNG\r\n\x1a\n"sv, // PNG
    "\x1f\x8b"sv,          // gzip
    "PK\x03\x04"sv,        // zip and the formats built on it (docx, odt, jar, epub)
    "PK\x05\x06"sv,        // empty zip
    "%PDF-"sv,
    "\xff\xd8\xff"sv, // JPEG
    "GIF87a"sv,
    "GIF89a"sv,
    "\x7f"
    "ELF"sv,
    "BZh"sv, // bzip2
    "\xfd"
    "7zXZ"sv,                             // xz
    "7z\xbc\xaf\x27\x1c"sv,               // 7-Zip
    "\x28\xb5\x2f\xfd"sv,                 // Zstandard
    "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"sv, // Office 97 documents
};

} // namespace

bool looksLikeText(const QByteArray& firstBlock)
{
    // UTF-32 first: its little-endian mark begins with UTF-16's.
    for (const std::string_view wideMark :
         {"\xff\xfe\0\0"sv, "\0\0\xfe\xff"sv, "\xff\xfe"sv, "\xfe\xff"sv}) {
        if (startsWith(firstBlock, wideMark))
            return true;
    }
    for (const std::string_view signature : BinarySignatures) {
        if (startsWith(firstBlock, signature))
            return false;
    }
    const qsizetype start = startsWith(firstBlock, "\xef\xbb\xbf"sv) ? 3 : 0;
    return firstBlock.indexOf('\0', start) < 0;
}

bool isTextFile(const QString& path)
{
    // Opening a FIFO or device could wait for ever.
    return !QFileInfo(path).isFile() || regularFileIsText(path);
}

bool regularFileIsText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    return looksLikeText(file.read(FirstBlockSize));
}

} // namespace common
