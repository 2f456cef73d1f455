/*
 * Tests ConversionOptions, the four choices passed to the transformer, along three paths.
 * transformerArguments turns non-default choices into command-line flags. write and read keep the
 * choices in a settings store under fixed keys, using the same spellings. sourceEncoding maps the
 * eight-bit choice to how text is read. MemorySettingsStore holds settings in memory, so each
 * check starts empty.
 */
#include "common/ConversionOptions.h"

#include "common/MemorySettingsStore.h"
#include "tests/support/QtPrinters.h"
#include "transformer/CodePages.h"

#include <gtest/gtest.h>

namespace {

using common::ConversionOptions;
using common::MemorySettingsStore;
using Options = ConversionOptions;

// One row of the parameterised test. name becomes the test's suffix, so it must be unique and a
// valid identifier.
struct ArgumentsCase
{
    const char* name;
    Options options;
    QStringList arguments;
};

class TransformerArguments : public ::testing::TestWithParam<ArgumentsCase>
{
};

// The defaults are left out, so a user who changes nothing runs the transformer as before.
TEST_P(TransformerArguments, NameEveryChoiceThatIsNotTheDefault)
{
    EXPECT_EQ(GetParam().options.transformerArguments(), GetParam().arguments);
}

// Options initialises fields in the order language, scripts, lineEnds, eightBitText, so {{}, {},
// X} sets only the third. Each row changes one field, and the last changes all four, giving flags
// in that same order.
INSTANTIATE_TEST_SUITE_P(
    Options,
    TransformerArguments,
    ::testing::Values(
        ArgumentsCase{"Defaults", {}, {}},
        ArgumentsCase{"German", {Options::Language::German}, {"--lang=de"}},
        ArgumentsCase{"Danish", {Options::Language::Danish}, {"--lang=da"}},
        ArgumentsCase{"Swedish", {Options::Language::Swedish}, {"--lang=sv"}},
        ArgumentsCase{"Finnish", {Options::Language::Finnish}, {"--lang=fi"}},
        ArgumentsCase{"Icelandic", {Options::Language::Icelandic}, {"--lang=is"}},
        ArgumentsCase{"Dutch", {Options::Language::Dutch}, {"--lang=nl"}},
        ArgumentsCase{"Turkish", {Options::Language::Turkish}, {"--lang=tr"}},
        ArgumentsCase{"Transliterate", {{}, Options::Scripts::Latin}, {"--scripts=latin"}},
        ArgumentsCase{"KeepScripts", {{}, Options::Scripts::Keep}, {"--scripts=keep"}},
        ArgumentsCase{"Lf", {{}, {}, Options::LineEnds::Lf}, {"--eol=lf"}},
        ArgumentsCase{"KeepLineEnds", {{}, {}, Options::LineEnds::Keep}, {"--eol=keep"}},
        ArgumentsCase{"Detect", {{}, {}, {}, Options::EightBitText::Detect}, {"--from=auto"}},
        ArgumentsCase{"Windows1250",
                      {{}, {}, {}, Options::EightBitText::Windows1250},
                      {"--from=windows-1250"}},
        ArgumentsCase{"Windows1251",
                      {{}, {}, {}, Options::EightBitText::Windows1251},
                      {"--from=windows-1251"}},
        ArgumentsCase{"Windows1257",
                      {{}, {}, {}, Options::EightBitText::Windows1257},
                      {"--from=windows-1257"}},
        ArgumentsCase{
            "Iso8859_2", {{}, {}, {}, Options::EightBitText::Iso8859_2}, {"--from=iso-8859-2"}},
        ArgumentsCase{
            "Iso8859_9", {{}, {}, {}, Options::EightBitText::Iso8859_9}, {"--from=iso-8859-9"}},
        ArgumentsCase{
            "Iso8859_13", {{}, {}, {}, Options::EightBitText::Iso8859_13}, {"--from=iso-8859-13"}},
        ArgumentsCase{
            "Iso8859_15", {{}, {}, {}, Options::EightBitText::Iso8859_15}, {"--from=iso-8859-15"}},
        ArgumentsCase{"Koi8R", {{}, {}, {}, Options::EightBitText::Koi8R}, {"--from=koi8-r"}},
        ArgumentsCase{"AllFour",
                      {Options::Language::Turkish,
                       Options::Scripts::Keep,
                       Options::LineEnds::Keep,
                       Options::EightBitText::Iso8859_9},
                      {"--lang=tr", "--scripts=keep", "--eol=keep", "--from=iso-8859-9"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every choice of every option is stored under its key as its argument spelling and read back.
TEST(ConversionOptionsSettings, EveryChoiceIsStoredAsItsSpellingAndReadBack)
{
    // The generic lambda takes any choice list with value and spelling members plus a pointer to
    // the matching Options field, so one loop covers all four options. Each choice gets a fresh
    // store so no value leaks into the next check.
    const auto check = [](const char* key, auto choices, auto Options::*member) {
        for (const auto& choice : choices) {
            Options options;
            options.*member = choice.value;
            MemorySettingsStore settings;
            options.write(settings);
            EXPECT_EQ(settings.values().value(QString::fromLatin1(key)),
                      QLatin1String(choice.spelling));
            // Reading back must give the whole Options value, so read misses nothing that write
            // stored.
            EXPECT_EQ(Options::read(settings), options) << choice.spelling;
        }
    };
    check("Language", common::languageChoices(), &Options::language);
    check("OtherScripts", common::scriptsChoices(), &Options::scripts);
    check("LineEnds", common::lineEndsChoices(), &Options::lineEnds);
    check("EightBitText", common::eightBitTextChoices(), &Options::eightBitText);
}

// The windows read 8-bit text by the same choice: the system's page, a guess, or the page named.
TEST(ConversionOptionsSourceEncoding, EveryEightBitChoiceReadsAsItsPage)
{
    using Mode = transformer::SourceEncoding::Mode;
    // System and Detect are modes. Every other choice names a page, and that page's codePageName
    // must equal the choice's stored spelling.
    for (const auto& choice : common::eightBitTextChoices()) {
        const transformer::SourceEncoding encoding =
            Options{{}, {}, {}, choice.value}.sourceEncoding();
        if (choice.value == Options::EightBitText::System) {
            EXPECT_EQ(encoding.mode, Mode::SystemFallback);
        } else if (choice.value == Options::EightBitText::Detect) {
            EXPECT_EQ(encoding.mode, Mode::Detect);
        } else {
            EXPECT_EQ(encoding.mode, Mode::Named) << choice.spelling;
            EXPECT_EQ(transformer::codePageName(encoding.named), choice.spelling);
        }
    }
}

// A first run, a hand-edited file or a later version's choice: the default, never a failure.
TEST(ConversionOptionsSettings, MissingOrUnknownValuesGiveTheDefaults)
{
    EXPECT_EQ(Options::read(MemorySettingsStore()), Options());
    // Each value fails differently: wrong case, a flag spelling, an empty string, and a page with
    // no choice. Every one falls back to the default.
    const MemorySettingsStore unknown({{"Language", "DE"},
                                       {"OtherScripts", "--scripts=latin"},
                                       {"LineEnds", ""},
                                       {"EightBitText", "iso-8859-5"}});
    EXPECT_EQ(Options::read(unknown), Options());
    // Each key is judged on its own. A known language is kept, the unknown line-end value falls
    // back, and missing keys take their defaults.
    const MemorySettingsStore mixed({{"Language", "nl"}, {"LineEnds", "cr"}});
    EXPECT_EQ(Options::read(mixed), Options{Options::Language::Dutch});
}

} // namespace
