/*
 * Tests the code page name table: every listed page is found by its name and gives that name back,
 * in enum order, and codePageByName takes the usual aliases in any case and punctuation while
 * giving nothing for unknown or partial names.
 */
#include "transformer/CodePages.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using transformer::EightBitCodePage;

TEST(CodePageNames, EveryListedPageIsFoundByItsOwnNameInEnumOrder)
{
    // Each entry must hold the enum value equal to its position, so the table stays in enum order
    // with no gaps.
    int index = 0;
    for (const transformer::NamedCodePage& named : transformer::namedCodePages()) {
        SCOPED_TRACE(std::string(named.name));
        EXPECT_EQ(static_cast<int>(named.page), index++);
        EXPECT_EQ(transformer::codePageByName(named.name), named.page);
        EXPECT_EQ(transformer::codePageName(named.page), named.name);
        EXPECT_FALSE(named.displayName.empty());
    }
    // The table lists exactly kEightBitCodePageCount pages.
    EXPECT_EQ(index, transformer::kEightBitCodePageCount);
}

TEST(CodePageNames, UsualNamesInAnyCaseAndPunctuationElseNone)
{
    // Aliases include ISO forms with a dash or an underscore, latin names and cp numbers; an
    // unlisted page, partial names such as latin and iso-8859, a lone dash and the empty string
    // give no page.
    const struct
    {
        const char* name;
        // std::nullopt where the name must not match any page.
        std::optional<EightBitCodePage> page;
    } cases[] = {
        {"windows-1250", EightBitCodePage::Windows1250},
        {"CP1250", EightBitCodePage::Windows1250},
        {"Windows1251", EightBitCodePage::Windows1251},
        {"iso-8859-2", EightBitCodePage::Iso8859_2},
        {"ISO_8859-2", EightBitCodePage::Iso8859_2},
        {"latin2", EightBitCodePage::Iso8859_2},
        {"Latin-1", EightBitCodePage::Iso8859_1},
        {"iso-8859-15", EightBitCodePage::Iso8859_15},
        {"latin9", EightBitCodePage::Iso8859_15},
        {"KOI8-R", EightBitCodePage::Koi8R},
        {"koi8r", EightBitCodePage::Koi8R},
        {"koi8-u", EightBitCodePage::Koi8U},
        {"IBM866", EightBitCodePage::Ibm866},
        {"cp866", EightBitCodePage::Ibm866},
        {"latin5", EightBitCodePage::Iso8859_9},
        {"iso-8859-13", EightBitCodePage::Iso8859_13},
        {"cp1257", EightBitCodePage::Windows1257},
        {"cp437", EightBitCodePage::Ibm437},
        {"windows-1258", std::nullopt},
        {"utf-8", std::nullopt},
        {"latin", std::nullopt},
        {"iso-8859", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(transformer::codePageByName(c.name), c.page);
    }
}
