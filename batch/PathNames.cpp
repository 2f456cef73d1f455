#include "batch/PathNames.h"

#include "transformer/Utf8.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace batch {

namespace {

QString escapedByte(unsigned char byte)
{
    return QStringLiteral("\\x") + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
}

QString standInFor(char32_t code)
{
    switch (code) {
    case U'\n':
        return QStringLiteral("\\n");
    case U'\r':
        return QStringLiteral("\\r");
    case U'\t':
        return QStringLiteral("\\t");
    default:
        // Any other control becomes a two-digit hex escape of its low byte, so the C1 control 0x85
        // shows as "\x85".
        return escapedByte(static_cast<unsigned char>(code));
    }
}

// C0 controls, DEL and the C1 controls.
bool isControl(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

} // namespace

std::optional<QString> pathFromNative(const QByteArray& native)
{
    const QString path = QFile::decodeName(native);
    if (QFile::encodeName(path) != native)
        return std::nullopt;
    return path;
}

QString shownNativeName(const QByteArray& native)
{
    // The file-name encoding is UTF-8 on every current POSIX system.
    QString shown;
    const auto* p = reinterpret_cast<const unsigned char*>(native.constData());
    const auto* end = p + native.size();
    while (p < end) {
        if (*p < 0x80) {
            shown.append(QChar(*p++));
            continue;
        }
        const unsigned char* start = p;
        if (transformer::utf8::decodeMultiByte(p, end) == transformer::utf8::kInvalid) {
            shown.append(escapedByte(*p++));
            continue;
        }
        // On success decodeMultiByte has moved p past the whole sequence, so start to p is
        // appended as one character.
        shown.append(QString::fromUtf8(reinterpret_cast<const char*>(start), p - start));
    }
    return shownPath(shown);
}

QString shownPath(const QString& path)
{
    // Most paths hold no control character and are returned as they are, without building a copy.
    if (std::none_of(path.begin(), path.end(), [](QChar c) { return isControl(c.unicode()); }))
        return path;
    QString shown;
    shown.reserve(path.size());
    for (const QChar character : path) {
        if (isControl(character.unicode()))
            shown.append(standInFor(character.unicode()));
        else
            shown.append(character);
    }
    return shown;
}

bool isSpecialFile(const QString& path)
{
    // Asked in this order, a regular file (the usual entry) costs one look at the disk.
    const QFileInfo info(path);
    return !info.isFile() && info.exists();
}

} // namespace batch
