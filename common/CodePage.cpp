/*
 * Converts between QString and 8-bit code pages through tables built once from the transformer's
 * per-byte mapping. tablesFor builds, on first use, a decoding array and a reverse hash for every
 * page, and the encode and decode functions look up the page they need. encodeForSystem chooses
 * UTF-8 or the fallback page, as the transformer does.
 */
#include "common/CodePage.h"

#include "transformer/CodePages.h"

#include <QHash>

#include <array>

namespace common {

namespace {

using transformer::EightBitCodePage;

// decoding is indexed by byte value. encoding is the reverse, without U+FFFD and so without any
// undefined byte.
struct CodePageTables
{
    std::array<char16_t, 256> decoding;
    QHash<char16_t, char> encoding;
};

CodePageTables makeTables(EightBitCodePage codePage)
{
    // The transformer's tables: the program reads and writes 8-bit text by one mapping.
    CodePageTables tables{};
    for (int byte = 0; byte < 256; ++byte) {
        const auto character = static_cast<char16_t>(
            transformer::eightBitCharacter(codePage, static_cast<unsigned char>(byte)));
        // If two bytes decode to the same character, insert replaces the entry, so the higher byte
        // becomes that character's encoding.
        tables.decoding[byte] = character;
        // U+FFFD stands for every undefined byte: none is its encoding.
        if (character != 0xFFFD)
            tables.encoding.insert(character, static_cast<char>(byte));
    }
    return tables;
}

const CodePageTables& tablesFor(EightBitCodePage codePage)
{
    // A function-local static, so it is built once on first call; codePage must be below
    // kEightBitCodePageCount to index it.
    static const auto tables = [] {
        std::array<CodePageTables, transformer::kEightBitCodePageCount> all;
        for (int i = 0; i < transformer::kEightBitCodePageCount; ++i)
            all[i] = makeTables(static_cast<EightBitCodePage>(i));
        return all;
    }();
    return tables[static_cast<int>(codePage)];
}

} // namespace

QByteArray encodeEightBit(const QString& text, EightBitCodePage codePage)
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
    // One byte per UTF-16 unit is an upper bound, because a surrogate pair gives only one byte.
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text.at(i);
        // Stays "?" unless a lookup succeeds, because encodeOne writes only when it finds the
        // character.
        char byte = '?';
        if (!encodeOne(character.unicode(), &byte)) {
            // A surrogate pair is one character: one "?" for it.
            if (character.isHighSurrogate() && i + 1 < text.size() &&
                text.at(i + 1).isLowSurrogate())
                ++i;
            else {
                // NFD splits a letter such as "ő" into "o" plus a combining mark; only the first
                // unit is tried. A character that does not decompose keeps "?".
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

QString decodeEightBit(const QByteArray& bytes, EightBitCodePage codePage)
{
    const auto& table = tablesFor(codePage).decoding;
    // Exactly one character per byte, filled in place from the decoding table.
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = QChar(table[static_cast<unsigned char>(bytes.at(i))]);
    return text;
}

QString codePageNameText(transformer::EightBitCodePage codePage)
{
    const std::string_view name = transformer::codePageName(codePage);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QByteArray encodeForSystem(const QString& text)
{
    if (transformer::systemUsesUtf8())
        return text.toUtf8();
    return encodeEightBit(text, transformer::fallbackCodePage());
}

} // namespace common
