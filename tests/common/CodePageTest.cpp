/*
 * Tests decodeEightBit and encodeEightBit on three single-byte code pages. Every byte must survive
 * a round trip, and encoding must give each character its own page's byte or a replacement.
 */
#include "common/CodePage.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace common;
using transformer::EightBitCodePage;

constexpr EightBitCodePage AllCodePages[] = {
    EightBitCodePage::Windows1252, EightBitCodePage::Iso8859_1, EightBitCodePage::Iso8859_15};

// All 256 bytes decode to exactly one character each and encode back unchanged, so no byte is lost
// or merged on any page.
TEST(CodePage, EveryByteDecodesAndEncodesBack)
{
    QByteArray bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes.append(static_cast<char>(byte));
    for (const EightBitCodePage codePage : AllCodePages) {
        SCOPED_TRACE(static_cast<int>(codePage));
        const QString text = decodeEightBit(bytes, codePage);
        ASSERT_EQ(text.size(), 256);
        EXPECT_EQ(encodeEightBit(text, codePage), bytes);
    }
}

// A character missing from the page becomes a close letter when there is one. Otherwise it becomes
// a single '?', even when it takes two UTF-16 units.
TEST(CodePage, EachCodePageHoldsItsOwnCharacters)
{
    const struct
    {
        const char* name;
        EightBitCodePage codePage;
        QString text;
        QByteArray expected;
    } cases[] = {
        {"euro in Windows-1252",
         EightBitCodePage::Windows1252,
         QString::fromUtf16(u"\u20AC"),
         "\x80"},
        {"euro in ISO-8859-15",
         EightBitCodePage::Iso8859_15,
         QString::fromUtf16(u"\u20AC"),
         "\xA4"},
        {"euro not in ISO-8859-1", EightBitCodePage::Iso8859_1, QString::fromUtf16(u"\u20AC"), "?"},
        {"oe in Windows-1252",
         EightBitCodePage::Windows1252,
         QString::fromUtf16(u"\u0153"),
         "\x9C"},
        {"curly quote", EightBitCodePage::Windows1252, QString::fromUtf16(u"\u2019"), "\x92"},
        {"latin letters",
         EightBitCodePage::Iso8859_1,
         QString::fromUtf16(u"\u00E9\u00DF"),
         "\xE9\xDF"},
        {"close letter", EightBitCodePage::Windows1252, QString::fromUtf16(u"\u0151\u0141"), "o?"},
        {"no close letter", EightBitCodePage::Windows1252, QString::fromUtf16(u"\u4E2D"), "?"},
        {"one ? per character",
         EightBitCodePage::Windows1252,
         QString::fromUtf16(u"\U0001F600"),
         "?"},
        {"ASCII unchanged", EightBitCodePage::Iso8859_15, QStringLiteral("a\r\n\t"), "a\r\n\t"},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encodeEightBit(c.text, c.codePage), c.expected);
    }
}

} // namespace
