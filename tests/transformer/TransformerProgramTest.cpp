/*
 * Runs the built converter as a child process through the TransformerProgram fixture and checks
 * its exit status, standard output, standard error and the files it leaves in the test folder.
 * Each test writes its inputs with writeFile, calls run with an argument list, then reads the
 * results back with readFile, isPresent or entries. Several tests compare the program's output
 * with foldText run in memory, so the process path and the library path must agree byte for byte.
 * Rows that need a charset detector are passed over when hasCharsetDetector reports none.
 */
#include "tests/transformer/CodePageSamples.h"
#include "tests/transformer/TestFiles.h"
#include "tests/transformer/TransformerFixture.h"
#include "transformer/CharsetDetector.h"
#include "transformer/Folding.h"
#include "transformer/Program.h"
#include "transformer/Utf8.h"

#include <cerrno>
#include <cstring>

using testfiles::isPresent;
using testfiles::readFile;
using testfiles::utf8Of;
using testfiles::writeFile;
using transformer::EightBitCodePage;

namespace {

// Builds UTF-8 bytes from code points by appending each one in turn, for sample texts held as
// UTF-32; an empty view gives an empty string.
std::string utf8Of(std::u32string_view text)
{
    std::string bytes;
    for (const char32_t c : text)
        transformer::utf8::append(bytes, c);
    return bytes;
}

} // namespace

// With no arguments the folder must stay empty: not even an output file may be made.
TEST_F(TransformerProgram, NoArgumentsDoesNothing)
{
    const ProgramRun result = run({});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(entries().empty());
}

// A single argument is still opened as the input, so a missing file reports its own errno text
// rather than the missing-output message; an existing input is left as it was and nothing else is
// created.
TEST_F(TransformerProgram, OneArgumentOpensTheInputThenFails)
{
    writeFile(path("in.txt"), kSample);
    expectFailure(run({"in.txt"}), "in.txt", "no output file given");
    EXPECT_EQ(readFile(path("in.txt")), kSample);
    EXPECT_EQ(entries(), std::vector<std::string>{"in.txt"});

    expectFailure(run({"missing.txt"}), "missing.txt", std::strerror(ENOENT));
}

// Success is silent on both streams, and the input is only read, never rewritten.
TEST_F(TransformerProgram, TwoArgumentsConvertSilently)
{
    writeFile(path("in.txt"), kSample);
    const ProgramRun result = run({"in.txt", "out.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(readFile(path("out.txt")), kSampleOut);
    EXPECT_EQ(readFile(path("in.txt")), kSample);
}

// Only the first two arguments are files: entries must list exactly in.txt and out.txt, so
// third.txt is never created.
TEST_F(TransformerProgram, ArgumentsAfterTheSecondAreIgnored)
{
    writeFile(path("in.txt"), kSample);
    EXPECT_EQ(run({"in.txt", "out.txt", "third.txt", "fourth"}).status, 0);
    EXPECT_EQ(readFile(path("out.txt")), kSampleOut);
    EXPECT_EQ(entries(), (std::vector<std::string>{"in.txt", "out.txt"}));
}

// ASSERT rather than EXPECT, so readFile is not called on a file that is missing.
TEST_F(TransformerProgram, EmptyInputGivesEmptyOutput)
{
    writeFile(path("in.txt"), "");
    EXPECT_EQ(run({"in.txt", "out.txt"}).status, 0);
    ASSERT_TRUE(isPresent(path("out.txt")));
    EXPECT_EQ(readFile(path("out.txt")), "");
}

// The input is opened before the output, so a missing input neither creates out.txt nor touches an
// old output, which must survive byte for byte.
TEST_F(TransformerProgram, MissingInputCreatesNoOutputAndKeepsAnOldOne)
{
    expectFailure(run({"in.txt", "out.txt"}), "in.txt", std::strerror(ENOENT));
    EXPECT_FALSE(isPresent(path("out.txt")));

    writeFile(path("old.txt"), "earlier result\r\n");
    expectFailure(run({"in.txt", "old.txt"}), "in.txt", std::strerror(ENOENT));
    EXPECT_EQ(readFile(path("old.txt")), "earlier result\r\n");
}

// The old output is cut to the new length: "short" gains CR LF by default and becomes 7 bytes,
// with nothing left of the 10000 x's.
TEST_F(TransformerProgram, LongerOldOutputIsReplacedWhole)
{
    writeFile(path("in.txt"), "short");
    writeFile(path("out.txt"), std::string(10000, 'x'));
    EXPECT_EQ(run({"in.txt", "out.txt"}).status, 0);
    EXPECT_EQ(readFile(path("out.txt")), "short\r\n");
}

// Writing the output over its own input would lose the text: every spelling of the same file
// is refused before anything is written.
TEST_F(TransformerProgram, SameFileInAnySpellingIsRefused)
{
    // The hard link is a second name for the same file, so it must be refused in either direction,
    // just like the path spellings.
    writeFile(path("in.txt"), kSample);
    std::filesystem::create_hard_link(path("in.txt"), path("hard.txt"));
    std::filesystem::create_directory(path("sub"));
    const std::pair<std::string, std::string> spellings[] = {
        {"in.txt", "in.txt"},
        {"in.txt", "./in.txt"},
        {"in.txt", utf8Of(path("in.txt"))},
        {"in.txt", "sub/../in.txt"},
        {"in.txt", ".//in.txt"},
        {"in.txt", "hard.txt"},
        {"hard.txt", "in.txt"},
    };
    // Each error names the output as it was spelled, and the input must still hold its sample
    // afterwards.
    for (const auto& [input, output] : spellings) {
        SCOPED_TRACE(input + " -> " + output);
        expectFailure(run({input, output}), output, "is the input file");
        EXPECT_EQ(readFile(path("in.txt")), kSample);
    }
}

// A missing folder gives ENOENT under the output's name, and the input is left unchanged.
TEST_F(TransformerProgram, OutputInMissingFolderFails)
{
    writeFile(path("in.txt"), kSample);
    expectFailure(run({"in.txt", "nowhere/out.txt"}), "nowhere/out.txt", std::strerror(ENOENT));
    EXPECT_EQ(readFile(path("in.txt")), kSample);
}

// A folder fails with EISDIR whichever side it is on, and a folder input creates no output.
TEST_F(TransformerProgram, FolderAsInputOrOutputFails)
{
    std::filesystem::create_directory(path("sub"));
    expectFailure(run({"sub", "out.txt"}), "sub", std::strerror(EISDIR));
    EXPECT_FALSE(isPresent(path("out.txt")));

    writeFile(path("in.txt"), kSample);
    expectFailure(run({"in.txt", "sub"}), "sub", std::strerror(EISDIR));
}

// runBoundByPermissions gives no result where no user is bound by the read-only mode, and then the
// test is skipped.
TEST_F(TransformerProgram, UnwritableOutputFailsAndKeepsIt)
{
    writeFile(path("in.txt"), kSample);
    writeFile(path("out.txt"), "read-only\r\n");
    std::filesystem::permissions(path("in.txt"), std::filesystem::perms(0644));
    std::filesystem::permissions(path("out.txt"), std::filesystem::perms(0444));
    const auto result = runBoundByPermissions({"in.txt", "out.txt"});
    // Write permission is restored before the skip check, so the file can be rewritten later
    // whether or not the run was made.
    std::filesystem::permissions(path("out.txt"), std::filesystem::perms(0644));
    if (!result)
        GTEST_SKIP() << "no user here whom file permissions bind";
    expectFailure(*result, "out.txt", std::strerror(EACCES));
    EXPECT_EQ(readFile(path("out.txt")), "read-only\r\n");
}

// Names with blanks, accents and letters of several scripts, which no single 8-bit code page
// holds, reach the file system unchanged.
TEST_F(TransformerProgram, FileNamesOfAnyScriptAreOpened)
{
    const std::string input = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80 caf\xC3\xA9"
                              " \xE6\x9D\xB1\xE4\xBA\xAC.txt";
    const std::string output = "\xCE\x88\xCE\xBE\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82 "
                               "\xC3\xB1 \xE5\x87\xBA\xE5\x8A\x9B.txt";
    writeFile(path(input), kSample);
    const ProgramRun result = run({input, output});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(readFile(path(output)), kSampleOut);

    // A missing name outside ASCII must come back in the error message exactly as it was given.
    expectFailure(run({"\xD0\xBD\xD0\xB5\xD1\x82.txt", output}),
                  "\xD0\xBD\xD0\xB5\xD1\x82.txt",
                  std::strerror(ENOENT));
}

// A pattern is a name like any other; it never picks a file that matches it.
TEST_F(TransformerProgram, WildcardsAreNotExpanded)
{
    // in.txt would match the pattern, yet the run must fail and create no output; only the prefix
    // of the message is checked, since the reason after it is not fixed here.
    writeFile(path("in.txt"), kSample);
    const ProgramRun result = run({"i*.txt", "out.txt"});
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(result.err.rfind("DavadovuDiDuzid: i*.txt: ", 0), 0u) << result.err;
    EXPECT_FALSE(isPresent(path("out.txt")));
}

// A file of several blocks, lines of every kind mixed, converts as the in-memory fold does.
TEST_F(TransformerProgram, LargeFileMatchesTheInMemoryConversion)
{
    std::string text;
    const std::string lines[] = {"plain ascii line\n",
                                 "caf\xC3\xA9 cr\xC3\xA8me\r\n",
                                 "latin-1 caf\xE9\r",
                                 std::string("nul\0byte\n", 9),
                                 "\xE2\x80\x9Cquoted\xE2\x80\x9D \xC2\xBD\n"};
    // The five lines repeat until the text passes 3 MiB, so the input spans several blocks and
    // ends with whichever line the loop stopped on.
    for (int i = 0; text.size() < 3 * 1024 * 1024; ++i)
        text += lines[i % 5];
    writeFile(path("in.txt"), text);
    EXPECT_EQ(run({"in.txt", "out.txt"}).status, 0);
    // Windows-1252 is the page the default run is checked against for the line that is not UTF-8.
    EXPECT_EQ(readFile(path("out.txt")),
              transformer::foldText(text, transformer::EightBitCodePage::Windows1252));
}

// A text of wide units large enough for the piece-parallel path to look at its first bytes is
// still read from its byte-order mark: that look moves no position the conversion reads from.
TEST_F(TransformerProgram, LargeUtf16FileKeepsItsByteOrderMark)
{
    std::string text = "\xFF\xFE";
    std::string expected;
    // Each pass adds one 16-byte unit and one expected line: starting from the 2-byte mark, the
    // loop stops when 2 + 16n reaches 2 MiB, at n = 131072 lines.
    while (text.size() < 2 * 1024 * 1024) {
        // "Pokémon\n" in UTF-16LE
        text += std::string("P\0o\0k\0\xE9\0m\0o\0n\0\n\0", 16);
        expected += "Pokemon\r\n";
    }
    writeFile(path("in.txt"), text);
    EXPECT_EQ(run({"in.txt", "out.txt"}).status, 0);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both multi-megabyte strings.
    EXPECT_TRUE(readFile(path("out.txt")) == expected);
}

// Options after INPUT and OUTPUT, a row each: every explicit default writes what none writes.
TEST_F(TransformerProgram, OptionsAfterTheFilesChangeTheConversion)
{
    using codepagesamples::inPage;
    // One UTF-8 line whose letters fold differently per --lang, so the German and Danish rows
    // differ from the default only in those letters.
    const std::string names = "M\xC3\xBCller S\xC3\xB8ren \xC3\x86gir\n";
    const std::string polishAndCzech = utf8Of(codepagesamples::kPolishAndCzech);
    const std::string polish = utf8Of(codepagesamples::kPolish);
    const std::string russian = utf8Of(codepagesamples::kRussian);
    // Option lists shared by several rows below.
    const std::vector<std::string> keep = {"--eol=keep"};
    const std::vector<std::string> guess = {"--from=auto"};

    // needsDetector marks the rows that rely on --from=auto guessing a page, which only a build
    // with a charset detector can do.
    struct Case
    {
        const char* name;
        std::string input;
        std::vector<std::string> options;
        std::string expected;
        bool needsDetector = false;
    };

    // Expected texts for the code-page rows come from foldText on the same sample in UTF-8, so
    // each row checks that decoding the page gives that text back; the Windows-1251 rows keep the
    // script and expect the UTF-8 sample itself with CR LF.
    const Case cases[] = {
        {"no option", names, {}, "Muller Soren Aegir\r\n"},
        {"every default spelled out",
         names,
         {"--lang=none", "--scripts=question", "--eol=crlf", "--from=system"},
         "Muller Soren Aegir\r\n"},
        {"German", names, {"--lang=de"}, "Mueller Soren Aegir\r\n"},
        {"Danish", names, {"--lang=da"}, "Muller Soeren Aegir\r\n"},
        {"other scripts kept",
         "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97"
         "caf\xC3\xA9\n",
         {"--scripts=keep"},
         "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97"
         "cafe\r\n"},
        {"other scripts in Latin letters",
         "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\n",
         {"--scripts=latin"},
         "Moskva\r\n"},
        {"LF for CR LF", "a\r\nb\r\n", {"--eol=lf"}, "a\nb\n"},
        {"LF for LF, the last line ended", "a\nb", {"--eol=lf"}, "a\nb\n"},
        {"LF for mixed ends", "a\r\nb\rc\nd", {"--eol=lf"}, "a\nb\nc\nd\n"},
        {"CR LF kept", "caf\xC3\xA9\r\nb\r\n", keep, "cafe\r\nb\r\n"},
        {"LF kept", "caf\xC3\xA9\nb\n", keep, "cafe\nb\n"},
        {"mixed ends kept, the last line left open",
         "caf\xE9\r\nb\rc\n\r\nd",
         keep,
         "cafe\r\nb\rc\n\r\nd"},
        {"a lone CR kept at the end", "a\r", keep, "a\r"},
        {"ISO-8859-2 by name",
         inPage(codepagesamples::kPolish, EightBitCodePage::Iso8859_2) + "\n",
         {"--from=iso-8859-2"},
         transformer::foldText(polish + "\n")},
        {"ISO-8859-2 guessed",
         inPage(codepagesamples::kPolish, EightBitCodePage::Iso8859_2) + "\n",
         guess,
         transformer::foldText(polish + "\n"),
         true},
        {"Windows-1250 by name",
         inPage(codepagesamples::kPolishAndCzech, EightBitCodePage::Windows1250) + "\n",
         {"--from=windows-1250"},
         transformer::foldText(polishAndCzech + "\n")},
        {"Windows-1250 guessed",
         inPage(codepagesamples::kPolishAndCzech, EightBitCodePage::Windows1250) + "\n",
         guess,
         transformer::foldText(polishAndCzech + "\n"),
         true},
        {"Windows-1251 by name",
         inPage(codepagesamples::kRussian, EightBitCodePage::Windows1251) + "\n",
         {"--from=windows-1251", "--scripts=keep"},
         russian + "\r\n"},
        {"Windows-1251 guessed",
         inPage(codepagesamples::kRussian, EightBitCodePage::Windows1251) + "\n",
         {"--from=auto", "--scripts=keep"},
         russian + "\r\n",
         true},
        {"a byte-order mark wins over the page",
         "\xEF\xBB\xBF" + polish + "\n",
         {"--from=windows-1251"},
         transformer::foldText(polish + "\n")},
        {"other arguments still ignored", "a\n", {"--colour=red", "extra"}, "a\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only this row is passed over, not the whole test, when no detector is built in.
        if (c.needsDetector && !transformer::hasCharsetDetector())
            continue;
        // Each row rewrites the input, and the run replaces out.txt, so no row sees another's
        // files.
        writeFile(path("in.txt"), c.input);
        std::vector<std::string> arguments = {"in.txt", "out.txt"};
        // Options go after INPUT and OUTPUT, the only place the program reads them.
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(readFile(path("out.txt")), c.expected);
    }
}

// A bad value must end the run with status 2 before any file is opened; the valid --lang=de placed
// first shows that an earlier good option does not hide a later bad one.
TEST_F(TransformerProgram, AWrongOptionValueIsAUsageErrorBeforeAnyFileIsTouched)
{
    writeFile(path("in.txt"), kSample);
    const std::pair<std::string, std::string> cases[] = {
        {"--lang=xx", "unknown language 'xx' for '--lang'"},
        {"--scripts=greek", "unknown value 'greek' for '--scripts'"},
        {"--eol=cr", "unknown value 'cr' for '--eol'"},
        {"--from=windows-9999", "unknown code page 'windows-9999' for '--from'"},
        {"--from", "option '--from' needs a value"},
        {"--report=yes", "option '--report' takes no value"},
    };
    for (const auto& [option, message] : cases) {
        SCOPED_TRACE(option);
        const ProgramRun result = run({"in.txt", "out.txt", "--lang=de", option});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        // Standard error is text: its line ends in CR LF on Windows.
        EXPECT_EQ(result.err.substr(0, result.err.find_first_of("\r\n")),
                  std::string(transformer::kProgramName) + ": " + message);
        // out.txt must never be created by a usage error.
        EXPECT_EQ(entries(), std::vector<std::string>{"in.txt"});
    }
}

// The report counts what the conversion wrote as "?" (a "?" of the input, or "¿" and "？" whose
// plain form it is, are no such characters), the most frequent first, on standard output for the
// windows to read; --strict fails then. A "?" in 8-bit lines and UTF-16 text is counted alike.
TEST_F(TransformerProgram, ReportAndStrictTellWhatHadNoPlainForm)
{
    const std::string text = "\xE4\xB8\xAD\xE2\x98\x83 ? \xE4\xB8\xAD\xE4\xB8\xAD \xE2\x98\x83 "
                             "\xE2\x9C\x88 caf\xC3\xA9 \xC2\xBF\xEF\xBC\x9F\n";
    // The expected counts for this text are ordered by frequency: 3, 2, then 1, as counts below
    // shows.
    writeFile(path("in.txt"), text);
    std::string wide = "\xFF\xFE";
    // Builds UTF-16LE by hand after the FF FE mark, writing the low byte and then the high byte of
    // each unit.
    for (const char16_t unit : std::u16string_view(u"\u2603\u2603 caf\u00E9 \u2708 ?\n")) {
        wide += static_cast<char>(unit & 0xFF);
        wide += static_cast<char>(unit >> 8);
    }
    writeFile(path("wide.txt"), wide);
    // "При ?" in Windows-1251.
    writeFile(path("eight-bit.txt"), "\xCF\xF0\xE8 ?\n");
    writeFile(path("plain.txt"), "caf\xC3\xA9 ?\n");
    writeFile(path("han.txt"), "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD caf\xC3\xA9\n");
    writeFile(
        path("czech.txt"),
        codepagesamples::inPage(codepagesamples::kPolishAndCzech, EightBitCodePage::Windows1250));
    const std::string counts = "U+4E2D 3\nU+2603 2\nU+2708 1\n";
    const bool detector = transformer::hasCharsetDetector();

    // status is 0 for success and 3 when --strict finds something to fail on.
    struct Case
    {
        const char* name;
        std::vector<std::string> arguments;
        std::string out;
        int status;
    };

    // The rows show that strict alone prints nothing and exits 3, that kept characters are counted
    // yet pass strict, and that a guessed page is reported and fails strict even when every
    // character had a plain form, while a named page does not.
    const Case cases[] = {
        {"report", {"in.txt", "out.txt", "--report"}, counts, 0},
        {"strict", {"in.txt", "out.txt", "--strict"}, "", 3},
        {"both", {"in.txt", "out.txt", "--strict", "--report"}, counts, 3},
        {"kept characters are counted, but only a ? fails",
         {"han.txt", "out.txt", "--scripts=keep", "--report", "--strict"},
         "U+4E2D 2\nU+6587 1\n",
         0},
        {"nothing to report", {"plain.txt", "out.txt", "--report", "--strict"}, "", 0},
        {"UTF-16 text", {"wide.txt", "out.txt", "--report"}, "U+2603 2\nU+2708 1\n", 0},
        {"an 8-bit line",
         {"eight-bit.txt", "out.txt", "--from=windows-1251", "--report"},
         "U+041F 1\nU+0438 1\nU+0440 1\n",
         0},
        {"a guessed code page",
         {"czech.txt", "out.txt", "--from=auto", "--report", "--strict"},
         // Without a detector the text stays in Windows-1252, where byte 9D means nothing.
         detector ? "guessed windows-1250\n" : "U+009D 1\nguessed windows-1252\n",
         3},
        {"a named code page is no guess",
         {"czech.txt", "out.txt", "--from=windows-1250", "--report", "--strict"},
         "",
         0},
    };
    // Standard error stays empty even when strict fails, since the verdict is the exit status.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun result = run(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
    }
    // Counting takes the slow path: what it writes stays the same.
    run({"in.txt", "counted.txt", "--report"});
    run({"in.txt", "plain-run.txt"});
    EXPECT_EQ(readFile(path("counted.txt")), readFile(path("plain-run.txt")));
}

// Large enough for pieces on several cores: each keeps its own line ends and counts.
TEST_F(TransformerProgram, LargeFileKeepsItsLineEndsAndIsCountedWhole)
{
    std::string text;
    std::string expected;
    // Four line kinds with all three line ends; folded holds what each becomes, so expected grows
    // in step with text.
    const std::string lines[] = {"caf\xC3\xA9\r\n", "\xE4\xB8\xAD\r", "plain\n", "na\xEFve\r\n"};
    const std::string folded[] = {"cafe\r\n", "?\r", "plain\n", "naive\r\n"};
    int han = 0;
    for (int i = 0; text.size() < 3 * 1024 * 1024; ++i) {
        text += lines[i % 4];
        expected += folded[i % 4];
        // Counts the lines of the second kind, each of which adds one character to the report.
        han += i % 4 == 1 ? 1 : 0;
    }
    // A last line without an end must stay open under --eol=keep.
    text += "open";
    expected += "open";
    writeFile(path("in.txt"), text);
    const ProgramRun result = run({"in.txt", "out.txt", "--eol=keep", "--report"});
    EXPECT_EQ(result.status, 0);
    // The pieces' counts must be added into one line carrying the whole file's total.
    EXPECT_EQ(result.out, "U+4E2D " + std::to_string(han) + "\n");
    EXPECT_TRUE(readFile(path("out.txt")) == expected);
}
