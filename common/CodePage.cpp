#include "common/CodePage.h"

#include <QHash>

#include <array>
#include <cstdlib>

namespace common {

namespace {

using transformer::EightBitCodePage;

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves undefined keep their own
// value (as Windows reads them), so every byte still decodes to some character.
constexpr std::array<char16_t, 32> Windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The eight places where ISO-8859-15 differs from ISO-8859-1.
constexpr std::array<std::pair<unsigned char, char16_t>, 8> Iso8859_15Changes = {{{0xA4, 0x20AC},
                                                                                  {0xA6, 0x0160},
                                                                                  {0xA8, 0x0161},
                                                                                  {0xB4, 0x017D},
                                                                                  {0xB8, 0x017E},
                                                                                  {0xBC, 0x0152},
                                                                                  {0xBD, 0x0153},
                                                                                  {0xBE, 0x0178}}};

std::array<char16_t, 256> decodingTable(EightBitCodePage codePage)
{
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = static_cast<char16_t>(byte);
    if (codePage == EightBitCodePage::Windows1252) {
        for (int i = 0; i < 32; ++i)
            table[0x80 + i] = Windows1252High[i];
    } else if (codePage == EightBitCodePage::Iso8859_15) {
        for (const auto& [byte, character] : Iso8859_15Changes)
            table[byte] = character;
    }
    return table;
}

struct CodePageTables
{
    std::array<char16_t, 256> decoding;
    QHash<char16_t, char> encoding;
};

CodePageTables makeTables(EightBitCodePage codePage)
{
    CodePageTables tables{decodingTable(codePage), {}};
    for (int byte = 0; byte < 256; ++byte)
        tables.encoding.insert(tables.decoding[byte], static_cast<char>(byte));
    return tables;
}

const CodePageTables& tablesFor(EightBitCodePage codePage)
{
    static const std::array<CodePageTables, 3> tables = {makeTables(EightBitCodePage::Windows1252),
                                                         makeTables(EightBitCodePage::Iso8859_1),
                                                         makeTables(EightBitCodePage::Iso8859_15)};
    return tables[static_cast<int>(codePage)];
}

QString localeName()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return QString::fromLocal8Bit(value);
    }
    return {};
}

} // namespace

bool SystemUsesUtf8()
{
    const QString locale = localeName();
    if (locale.isEmpty() || locale == u"C" || locale == u"POSIX")
        return true;
    QString codeset = locale.section(u'.', 1).section(u'@', 0, 0).toLower();
    codeset.remove(u'-');
    codeset.remove(u'_');
    return codeset == u"utf8";
}

QByteArray EncodeEightBit(const QString& text, EightBitCodePage codePage)
{
    const QHash<char16_t, char>& encoding = tablesFor(codePage).encoding;
    const auto encodeOne = [&](char16_t character, char* out) {
        const auto found = encoding.constFind(character);
        if (found == encoding.constEnd())
            return false;
        *out = *found;
        return true;
    };

    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text.at(i);
        char byte = '?';
        if (!encodeOne(character.unicode(), &byte)) {
            // A surrogate pair is one character: one "?" for it.
            if (character.isHighSurrogate() && i + 1 < text.size() &&
                text.at(i + 1).isLowSurrogate())
                ++i;
            else {
                const QString decomposed =
                    QString(character).normalized(QString::NormalizationForm_D);
                if (decomposed.size() > 1 && !encodeOne(decomposed.at(0).unicode(), &byte))
                    byte = '?';
            }
        }
        bytes.append(byte);
    }
    return bytes;
}

QString DecodeEightBit(const QByteArray& bytes, EightBitCodePage codePage)
{
    const auto& table = tablesFor(codePage).decoding;
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = QChar(table[static_cast<unsigned char>(bytes.at(i))]);
    return text;
}

QByteArray EncodeForSystem(const QString& text)
{
    if (SystemUsesUtf8())
        return text.toUtf8();
    return EncodeEightBit(text, transformer::fallbackCodePage());
}

} // namespace common
