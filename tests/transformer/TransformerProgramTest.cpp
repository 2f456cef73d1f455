#include "tests/transformer/TestFiles.h"
#include "tests/transformer/TransformerFixture.h"
#include "transformer/Folding.h"

#include <cerrno>
#include <cstring>

using testfiles::isPresent;
using testfiles::readFile;
using testfiles::utf8Of;
using testfiles::writeFile;

TEST_F(TransformerProgram, NoArgumentsDoesNothing)
{
    const ProgramRun result = run({});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(entries().empty());
}

TEST_F(TransformerProgram, OneArgumentOpensTheInputThenFails)
{
    writeFile(path("in.txt"), kSample);
    expectFailure(run({"in.txt"}), "in.txt", "no output file given");
    EXPECT_EQ(readFile(path("in.txt")), kSample);
    EXPECT_EQ(entries(), std::vector<std::string>{"in.txt"});

    expectFailure(run({"missing.txt"}), "missing.txt", std::strerror(ENOENT));
}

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

TEST_F(TransformerProgram, ArgumentsAfterTheSecondAreIgnored)
{
    writeFile(path("in.txt"), kSample);
    EXPECT_EQ(run({"in.txt", "out.txt", "third.txt", "fourth"}).status, 0);
    EXPECT_EQ(readFile(path("out.txt")), kSampleOut);
    EXPECT_EQ(entries(), (std::vector<std::string>{"in.txt", "out.txt"}));
}

TEST_F(TransformerProgram, EmptyInputGivesEmptyOutput)
{
    writeFile(path("in.txt"), "");
    EXPECT_EQ(run({"in.txt", "out.txt"}).status, 0);
    ASSERT_TRUE(isPresent(path("out.txt")));
    EXPECT_EQ(readFile(path("out.txt")), "");
}

TEST_F(TransformerProgram, MissingInputCreatesNoOutputAndKeepsAnOldOne)
{
    expectFailure(run({"in.txt", "out.txt"}), "in.txt", std::strerror(ENOENT));
    EXPECT_FALSE(isPresent(path("out.txt")));

    writeFile(path("old.txt"), "earlier result\r\n");
    expectFailure(run({"in.txt", "old.txt"}), "in.txt", std::strerror(ENOENT));
    EXPECT_EQ(readFile(path("old.txt")), "earlier result\r\n");
}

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
    for (const auto& [input, output] : spellings) {
        SCOPED_TRACE(input + " -> " + output);
        expectFailure(run({input, output}), output, "is the input file");
        EXPECT_EQ(readFile(path("in.txt")), kSample);
    }
}

TEST_F(TransformerProgram, OutputInMissingFolderFails)
{
    writeFile(path("in.txt"), kSample);
    expectFailure(run({"in.txt", "nowhere/out.txt"}), "nowhere/out.txt", std::strerror(ENOENT));
    EXPECT_EQ(readFile(path("in.txt")), kSample);
}

TEST_F(TransformerProgram, FolderAsInputOrOutputFails)
{
    std::filesystem::create_directory(path("sub"));
    expectFailure(run({"sub", "out.txt"}), "sub", std::strerror(EISDIR));
    EXPECT_FALSE(isPresent(path("out.txt")));

    writeFile(path("in.txt"), kSample);
    expectFailure(run({"in.txt", "sub"}), "sub", std::strerror(EISDIR));
}

TEST_F(TransformerProgram, UnwritableOutputFailsAndKeepsIt)
{
    writeFile(path("in.txt"), kSample);
    writeFile(path("out.txt"), "read-only\r\n");
    std::filesystem::permissions(path("in.txt"), std::filesystem::perms(0644));
    std::filesystem::permissions(path("out.txt"), std::filesystem::perms(0444));
    const auto result = runBoundByPermissions({"in.txt", "out.txt"});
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

    expectFailure(run({"\xD0\xBD\xD0\xB5\xD1\x82.txt", output}),
                  "\xD0\xBD\xD0\xB5\xD1\x82.txt",
                  std::strerror(ENOENT));
}

// A pattern is a name like any other; it never picks a file that matches it.
TEST_F(TransformerProgram, WildcardsAreNotExpanded)
{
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
    for (int i = 0; text.size() < 3 * 1024 * 1024; ++i)
        text += lines[i % 5];
    writeFile(path("in.txt"), text);
    EXPECT_EQ(run({"in.txt", "out.txt"}).status, 0);
    EXPECT_EQ(readFile(path("out.txt")),
              transformer::foldText(text, transformer::EightBitCodePage::Windows1252));
}

// A text of wide units large enough for the piece-parallel path to look at its first bytes is
// still read from its byte-order mark: that look moves no position the conversion reads from.
TEST_F(TransformerProgram, LargeUtf16FileKeepsItsByteOrderMark)
{
    std::string text = "\xFF\xFE";
    std::string expected;
    while (text.size() < 2 * 1024 * 1024) {
        // "Pokémon\n" in UTF-16LE
        text += std::string("P\0o\0k\0\xE9\0m\0o\0n\0\n\0", 16);
        expected += "Pokemon\r\n";
    }
    writeFile(path("in.txt"), text);
    EXPECT_EQ(run({"in.txt", "out.txt"}).status, 0);
    EXPECT_TRUE(readFile(path("out.txt")) == expected);
}
