/*
 * Checks decodeToUtf8. A byte-order mark picks UTF-8, UTF-16 or UTF-32 for the whole input.
 * Without one, each line is kept when it is well-formed UTF-8 and otherwise decoded through the
 * fallback eight-bit page. On POSIX it also compares every high byte of every named code page with
 * iconv. It checks how codePageOfLocale, fallbackCodePage and systemUsesUtf8 read locale names and
 * the LC_ALL, LC_CTYPE and LANG variables, and LocaleEnvironment clears those variables before
 * each such test so the results do not depend on the calling shell.
 */
#include "transformer/TextDecoding.h"

#include "transformer/CodePages.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string_view>
#include <utility>

#ifndef _WIN32
#include <iconv.h>
#endif
#include <string>

using transformer::EightBitCodePage;

namespace {

// One row: the input bytes, the page used for lines that are not UTF-8, and the UTF-8 expected.
struct DecodeCase
{
    const char* name;
    std::string input;
    EightBitCodePage fallback;
    std::string expected;
};

// Inputs with zero bytes are built with an explicit length, since a literal alone stops at its
// first NUL. The fallback applies to a whole line: in "\xC3\xA9 \xE9" the later byte spoils the
// line, so the valid pair is also read byte by byte as "Ã©". Broken UTF-16 or UTF-32 units, such
// as a lone surrogate, an odd last byte or a value out of range, become U+FFFD, not fallback
// characters.
const DecodeCase kDecodeCases[] = {
    {"utf8 mark dropped", "\xEF\xBB\xBFPok\xC3\xA9mon", EightBitCodePage::Windows1252, "Pokémon"},
    {"utf16le mark", std::string("\xFF\xFEP\0\xE9\0", 6), EightBitCodePage::Windows1252, "Pé"},
    {"utf16be mark", std::string("\xFE\xFF\0P\0\xE9", 6), EightBitCodePage::Windows1252, "Pé"},
    {"utf32le mark",
     std::string("\xFF\xFE\0\0P\0\0\0\xE9\0\0\0", 12),
     EightBitCodePage::Windows1252,
     "Pé"},
    {"utf32be mark",
     std::string("\0\0\xFE\xFF\0\0\0P\0\0\0\xE9", 12),
     EightBitCodePage::Windows1252,
     "Pé"},
    {"mark alone", "\xFE\xFF", EightBitCodePage::Windows1252, ""},
    {"part of a mark is text", "\xEF\xBB", EightBitCodePage::Windows1252, "ï»"},
    {"unmarked utf8",
     "Pok\xC3\xA9mon \xC3\x96land",
     EightBitCodePage::Windows1252,
     "Pokémon Öland"},
    {"unmarked latin1", "Pok\xE9mon", EightBitCodePage::Windows1252, "Pokémon"},
    {"each line decided alone",
     "caf\xC3\xA9\ncaf\xE9\r\ncaf\xC3\xA9",
     EightBitCodePage::Windows1252,
     "café\ncafé\r\ncafé"},
    {"one bad byte sends the line to the fallback",
     "\xC3\xA9 \xE9",
     EightBitCodePage::Windows1252,
     "Ã© é"},
    {"windows-1252 euro", "\x80", EightBitCodePage::Windows1252, "€"},
    {"windows-1252 undefined byte", "\x81", EightBitCodePage::Windows1252, "\xC2\x81"},
    {"iso-8859-1 keeps c1 controls", "\x80", EightBitCodePage::Iso8859_1, "\xC2\x80"},
    {"iso-8859-15 euro", "\xA4\xBD", EightBitCodePage::Iso8859_15, "€œ"},
    {"overlong sequence is not utf8", "\xC0\x80", EightBitCodePage::Windows1252, "À€"},
    {"surrogate is not utf8", "\xED\xA0\x80", EightBitCodePage::Windows1252, "í\u00A0€"},
    {"above U+10FFFF is not utf8",
     "\xF4\x90\x80\x80",
     EightBitCodePage::Windows1252,
     "ô\xC2\x90€€"},
    {"truncated sequence", "ab\xC3", EightBitCodePage::Windows1252, "abÃ"},
    {"four-byte utf8", "\xF0\x9F\x98\x80", EightBitCodePage::Windows1252, "\xF0\x9F\x98\x80"},
    {"line breaks kept", "a\rb\r\nc\n\n", EightBitCodePage::Windows1252, "a\rb\r\nc\n\n"},
    {"nul passes", std::string("a\0b", 3), EightBitCodePage::Windows1252, std::string("a\0b", 3)},
    {"utf16 odd length",
     std::string("\xFF\xFE"
                 "a\0b",
                 5),
     EightBitCodePage::Windows1252,
     "a\xEF\xBF\xBD"},
    {"utf16 pair",
     std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6),
     EightBitCodePage::Windows1252,
     "\xF0\x9F\x98\x80"},
    {"utf16 lone high surrogate",
     std::string("\xFF\xFE\x3D\xD8"
                 "a\0",
                 6),
     EightBitCodePage::Windows1252,
     "\xEF\xBF\xBD"
     "a"},
    {"utf16 lone low surrogate",
     std::string("\xFF\xFE\x00\xDE"
                 "a\0",
                 6),
     EightBitCodePage::Windows1252,
     "\xEF\xBF\xBD"
     "a"},
    {"utf16 high surrogate at the end",
     "\xFF\xFE\x3D\xD8",
     EightBitCodePage::Windows1252,
     "\xEF\xBF\xBD"},
    {"utf16 line breaks",
     std::string("\xFF\xFE"
                 "a\0\r\0\n\0b\0\r\0",
                 12),
     EightBitCodePage::Windows1252,
     "a\r\nb\r"},
    {"utf32 out of range",
     std::string("\0\0\xFE\xFF\0\x11\0\0", 8),
     EightBitCodePage::Windows1252,
     "\xEF\xBF\xBD"},
    {"utf32 surrogate",
     std::string("\xFF\xFE\0\0\0\xD8\0\0", 8),
     EightBitCodePage::Windows1252,
     "\xEF\xBF\xBD"},
    {"utf32 trailing bytes",
     std::string("\xFF\xFE\0\0"
                 "a\0\0\0b\0",
                 10),
     EightBitCodePage::Windows1252,
     "a\xEF\xBF\xBD"},
};

} // namespace

TEST(TextDecoding, ByteOrderMarkDecidesElseEachLineIsUtf8OrTheFallbackPage)
{
    // SCOPED_TRACE adds the row name to any failure, since all rows run in this one test.
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(transformer::decodeToUtf8(c.input, c.fallback), c.expected);
    }
}

#ifndef _WIN32
// glibc's own converters are the reference for every code page, by the page's own name.
TEST(TextDecoding, EveryHighByteMatchesTheSystemConverter)
{
    for (const transformer::NamedCodePage& page : transformer::namedCodePages()) {
        const std::string name(page.name);
        // The page's own name is the source charset; ASSERT ends the test when iconv does not know
        // that name.
        iconv_t converter = iconv_open("UTF-8", name.c_str());
        ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1)) << name;
        // Only bytes 0x80 to 0xFF are compared; ASCII is not checked here.
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            SCOPED_TRACE(name + " byte " + std::to_string(byte));
            char in[1] = {static_cast<char>(byte)};
            // Room for the UTF-8 of one character plus anything the flushing call adds.
            char out[8] = {};
            char* inPtr = in;
            char* outPtr = out;
            std::size_t inLeft = 1;
            std::size_t outLeft = sizeof out;
            // Flushed at once: the Hebrew converter holds back a letter a vowel sign may follow.
            const bool defined =
                iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != std::size_t(-1) &&
                iconv(converter, nullptr, nullptr, &outPtr, &outLeft) != std::size_t(-1);
            // Bytes that the code page leaves undefined read as the C1 control of the same value,
            // or as U+FFFD where there is none.
            const std::string expected = defined       ? std::string(out, outPtr)
                                         : byte < 0xA0 ? std::string{char(0xC2), char(byte)}
                                                       : std::string("\xEF\xBF\xBD");
            // Each byte is decoded alone, so a single high byte is never well-formed UTF-8 and
            // always goes through the page.
            EXPECT_EQ(transformer::decodeToUtf8(std::string_view(in, 1), page.page), expected);
        }
        // Closed per page, since every page opens its own converter.
        iconv_close(converter);
    }
}
#endif

namespace {

// A locale name and the fallback page its charset should give.
struct LocaleCase
{
    const char* locale;
    EightBitCodePage expected;
};

// Only a Latin-1 or Latin-9 charset, in either spelling and with or without an @ modifier, names
// its page. C, POSIX, UTF-8 locales, names with no charset and other charsets such as KOI8-R all
// give Windows-1252.
const LocaleCase kLocaleCases[] = {
    {"de_DE.UTF-8", EightBitCodePage::Windows1252},
    {"C", EightBitCodePage::Windows1252},
    {"POSIX", EightBitCodePage::Windows1252},
    {"C.UTF-8", EightBitCodePage::Windows1252},
    {"en_US.ISO-8859-1", EightBitCodePage::Iso8859_1},
    {"en_US.iso88591", EightBitCodePage::Iso8859_1},
    {"fr_FR.ISO-8859-15@euro", EightBitCodePage::Iso8859_15},
    {"fr_FR.iso885915", EightBitCodePage::Iso8859_15},
    {"ru_RU.KOI8-R", EightBitCodePage::Windows1252},
    {"de_DE", EightBitCodePage::Windows1252},
};

#ifndef _WIN32
// Unsetting the three variables in SetUp gives each test a known empty start, whatever the shell
// had set.
class LocaleEnvironment : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
            unsetenv(name);
    }
};
#endif

} // namespace

TEST(TextDecoding, LocaleWithALatin1OrLatin9CharsetNamesItsPageElseWindows1252)
{
    for (const LocaleCase& c : kLocaleCases) {
        SCOPED_TRACE(c.locale);
        // A pure function of the name; the environment plays no part.
        EXPECT_EQ(transformer::codePageOfLocale(c.locale), c.expected);
    }
}

#ifndef _WIN32
// Each setenv adds a variable of higher priority: LANG alone, then LC_CTYPE over it, then LC_ALL.
// An empty LC_ALL counts as unset, so LC_CTYPE still decides; a non-empty one wins.
TEST_F(LocaleEnvironment, FallbackFollowsLcAllThenLcCtypeThenLang)
{
    EXPECT_EQ(transformer::fallbackCodePage(), EightBitCodePage::Windows1252);
    setenv("LANG", "en_US.ISO-8859-1", 1);
    EXPECT_EQ(transformer::fallbackCodePage(), EightBitCodePage::Iso8859_1);
    setenv("LC_CTYPE", "fr_FR.ISO-8859-15", 1);
    EXPECT_EQ(transformer::fallbackCodePage(), EightBitCodePage::Iso8859_15);
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(transformer::fallbackCodePage(), EightBitCodePage::Iso8859_15);
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(transformer::fallbackCodePage(), EightBitCodePage::Windows1252);
}

TEST_F(LocaleEnvironment, LocaleSaysWhetherTheSystemUsesUtf8)
{
    // A non-empty LC_ALL decides even over LANG, and empty values count as unset. With nothing
    // set, or C or POSIX, the system counts as UTF-8. A name with no charset, such as en_US, does
    // not count as UTF-8.
    const struct
    {
        const char* lcAll;
        const char* lang;
        bool utf8;
    } cases[] = {
        {"", "", true},
        {"C", "", true},
        {"POSIX", "de_DE.ISO-8859-1", true},
        {"", "en_US.UTF-8", true},
        {"", "en_US.utf8", true},
        {"de_DE.UTF-8@euro", "", true},
        {"", "de_DE.ISO-8859-15@euro", false},
        {"fr_FR.ISO-8859-1", "en_US.UTF-8", false},
        {"", "en_US", false},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll) + " / " + c.lang);
        // Both variables are set again on every row, and LC_CTYPE stays unset from SetUp, so no
        // row inherits the last row's values.
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(transformer::systemUsesUtf8(), c.utf8);
    }
}
#endif
