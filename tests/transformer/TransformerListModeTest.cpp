/*
 * Checks the transformer's list mode against its two-argument form. A list on standard input holds
 * each entry as an input name and an output name, each ended by a NUL byte. parseResults turns the
 * numbered result lines back into one Outcome per entry, with that entry's report lines gathered
 * before its status line. throughList and oneByOne run the same entries both ways from an
 * identically prepared folder, so the resulting Outcome vectors can be compared as wholes. Further
 * tests drive the process through pipes and FIFOs to check timing, truncated lists, option errors
 * and a closed result pipe.
 */
#include "tests/transformer/TestFiles.h"
#include "tests/transformer/TransformerFixture.h"
#include "transformer/io/PlatformFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#endif

using testfiles::isPresent;
using testfiles::readFile;
using testfiles::writeFile;

namespace {

// One list entry: the names given as input and output, relative to the test folder.
struct Entry
{
    std::string input;
    std::string output;
};

// What one entry came to, told by the list or by the two-argument form.
struct Outcome
{
    int status = -1;
    std::string diagnostic;
    std::string report;
    // The output file's bytes, when there is one.
    std::optional<std::string> written;

    // Defaulted equality compares all four fields, so a mismatch in the written bytes counts as
    // much as one in status.
    bool operator==(const Outcome&) const = default;
};

// gtest finds this printer through argument-dependent lookup and uses it when an Outcome
// comparison fails; absent output prints as none.
void PrintTo(const Outcome& outcome, std::ostream* out)
{
    *out << "{status " << outcome.status << ", diagnostic \"" << outcome.diagnostic
         << "\", report \"" << outcome.report << "\", written "
         << (outcome.written ? '"' + *outcome.written + '"' : "none") << "}";
}

// Encodes each entry as input, NUL, output, NUL; for example {{"a", "b"}} gives the four bytes a,
// NUL, b, NUL.
std::string listOf(const std::vector<Entry>& entries)
{
    std::string list;
    for (const Entry& entry : entries) {
        list += entry.input;
        list += '\0';
        list += entry.output;
        list += '\0';
    }
    return list;
}

// Reverses the result escaping: a backslash followed by n becomes a line break, and a backslash
// followed by any other character yields that character. "a\\\\b\\nc" thus gives a, one backslash,
// b, line break, c. A lone trailing backslash is kept.
std::string unescaped(std::string_view text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size())
            result += text[++i] == 'n' ? '\n' : text[i];
        else
            result += text[i];
    }
    return result;
}

// The outcomes that the list mode's standard output tells, numbered from 1 in order.
std::vector<Outcome> parseResults(std::string_view out)
{
    std::vector<Outcome> outcomes;
    std::string report;
    // Each pass takes one complete line off the front of out, so a final fragment without a line
    // break is left in out for the check below.
    for (std::size_t end = out.find('\n'); end != std::string_view::npos; end = out.find('\n')) {
        const std::string_view line = out.substr(0, end);
        out.remove_prefix(end + 1);
        const std::size_t space = line.find(' ');
        // Every line must carry the number of the entry being built, which is the count of
        // finished outcomes plus one.
        EXPECT_EQ(line.substr(0, space), std::to_string(outcomes.size() + 1)) << line;
        const std::string_view rest = line.substr(space + 1);
        // Report lines only collect text; the entry's status line that follows closes the entry.
        // For example, "1 report U+4E2D 2" then "1 0" give status 0 and the report "U+4E2D 2" plus
        // a line break.
        if (rest.starts_with("report ")) {
            report += std::string(rest.substr(7)) + '\n';
            continue;
        }
        const std::size_t statusEnd = rest.find(' ');
        Outcome outcome;
        outcome.status = std::stoi(std::string(rest.substr(0, statusEnd)));
        if (statusEnd != std::string_view::npos)
            outcome.diagnostic = unescaped(rest.substr(statusEnd + 1));
        // exchange hands over the gathered report and clears it, so the next entry's report starts
        // empty.
        outcome.report = std::exchange(report, {});
        outcomes.push_back(outcome);
    }
    EXPECT_EQ(out, "") << "a line without its end";
    EXPECT_EQ(report, "") << "report lines without their entry's result";
    return outcomes;
}

// Standard error's line as the program wrote it, without its end: a text stream on Windows,
// where each line break became CR LF.
std::string withoutLineEnd(std::string line)
{
#ifdef _WIN32
    for (std::size_t at = line.find("\r\n"); at != std::string::npos; at = line.find("\r\n", at))
        line.erase(at, 1);
#endif
    // Strips only trailing line breaks, so a diagnostic can be compared with the list's unescaped
    // diagnostic, which has none.
    return line.substr(0, line.find_last_not_of('\n') + 1);
}

class TransformerListMode : public TransformerProgram
{
protected:
    // An output that is a directory, like the entry writing to "folder", counts as no written
    // file.
    std::optional<std::string> written(const std::string& name) const
    {
        if (!isPresent(path(name)) || std::filesystem::is_directory(path(name)))
            return std::nullopt;
        return readFile(path(name));
    }

    std::vector<Outcome> throughList(const std::vector<Entry>& entries,
                                     const std::vector<std::string>& options) const
    {
        std::vector<std::string> arguments{"--list"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ProgramRun result = runReading(arguments, listOf(entries));
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        std::vector<Outcome> outcomes = parseResults(result.out);
        // The bound on both sizes keeps a wrong count of result lines from indexing past entries;
        // the caller asserts the sizes separately.
        for (std::size_t i = 0; i < outcomes.size() && i < entries.size(); ++i)
            outcomes[i].written = written(entries[i].output);
        return outcomes;
    }

    std::vector<Outcome> oneByOne(const std::vector<Entry>& entries,
                                  const std::vector<std::string>& options) const
    {
        std::vector<Outcome> outcomes;
        for (const Entry& entry : entries) {
            std::vector<std::string> arguments{entry.input, entry.output};
            arguments.insert(arguments.end(), options.begin(), options.end());
            const ProgramRun result = run(arguments);
            outcomes.push_back(
                {result.status, withoutLineEnd(result.err), result.out, written(entry.output)});
        }
        return outcomes;
    }

    // Clears the folder so that the list run and the separate runs each start from the files
    // prepare writes and nothing left by the other.
    void emptyFolder() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(m_dir))
            std::filesystem::remove_all(entry.path());
    }
};

// The ends are non-inheritable, so a started child keeps no stray copies that would hold a pipe
// open past its end.
bool openPipe(int (&ends)[2])
{
#ifdef _WIN32
    return ::_pipe(ends, 4096, _O_BINARY | _O_NOINHERIT) == 0;
#else
    return ::pipe2(ends, O_CLOEXEC) == 0;
#endif
}

// The line the process writes next, or what came of it before the end of its output; on POSIX
// waiting at most a long while for each byte, so that a process that holds it back fails the test.
std::string nextLine(int fd)
{
    std::string line;
    char c = 0;
    for (;;) {
#ifndef _WIN32
        pollfd ready{fd, POLLIN, 0};
        // Waits up to 30 seconds for each byte, then returns what it has, so a process that never
        // answers fails the test instead of hanging it.
        if (::poll(&ready, 1, 30'000) != 1)
            return line;
#endif
        // End of output, a read error and a line break all end the line; the line break itself is
        // not kept.
        if (transformer::platform::readSome(fd, &c, 1) != 1 || c == '\n')
            return line;
        line += c;
    }
}

// Writes two fixed leading bytes, then each UTF-16 unit low byte first.
std::string utf16(std::u16string_view text)
{
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

} // namespace

// Each entry of one list comes to what the two-argument form makes of it alone: status,
// diagnostic, report and output bytes.
TEST_F(TransformerListMode, EachEntryIsConvertedAsTheTwoArgumentFormConvertsIt)
{
    // A file holding every byte value from 0 to 255 once.
    std::string binary;
    for (int i = 0; i < 256; ++i)
        binary += static_cast<char>(i);
    const auto prepare = [&] {
        emptyFolder();
        writeFile(path("plain.txt"), kSample);
        writeFile(path("wide.txt"), utf16(u"Pok\u00E9mon \u4E2D\u4E2D\n"));
        writeFile(path("han.txt"), "\xE4\xB8\xAD caf\xC3\xA9\n");
        writeFile(path("binary.bin"), binary);
        writeFile(path("same.txt"), kSample);
        std::filesystem::create_directory(path("folder"));
    };
    std::vector<Entry> entries = {
        {"plain.txt", "plain.out"},
        {"wide.txt", "wide.out"},
        {"missing.txt", "missing.out"},
        {"plain.txt", "nowhere/plain.out"},
        {"folder", "folder.out"},
        {"plain.txt", "folder"},
        {"binary.bin", "binary.out"},
        {"same.txt", "same.txt"},
        {"han.txt", "han.out"},
        {"missing\\ with\nline break.txt", "line.out"},
    };
#ifndef _WIN32
    // A name holding a real line break, created only off Windows; in the list it travels unchanged
    // between NUL bytes.
    const std::string broken = "line\nbreak.txt";
    const auto prepareWithBreak = [&] {
        prepare();
        writeFile(path(broken), kSample);
    };
    entries.push_back({broken, broken + ".out"});
    entries.push_back({broken, broken});
#else
    // Windows gets no extra entries, so the plain preparation serves both passes.
    const auto& prepareWithBreak = prepare;
#endif
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"--report"}, {"--strict"}, {"--report", "--strict"}}) {
        SCOPED_TRACE(::testing::PrintToString(options));
        // Each form starts from the same freshly prepared folder, so differences come from the
        // form, not from files the other run left behind.
        prepareWithBreak();
        const std::vector<Outcome> listed = throughList(entries, options);
        prepareWithBreak();
        const std::vector<Outcome> alone = oneByOne(entries, options);
        ASSERT_EQ(listed.size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(entries[i].input + " -> " + entries[i].output);
            EXPECT_EQ(listed[i], alone[i]);
        }
        // Not merely alike: the good entries worked and the failing ones failed.
        EXPECT_EQ(listed[0].written, kSampleOut);
        // Index 2 is the missing input, index 7 writes same.txt onto itself, and index 8 is
        // han.txt, which gives 3 under strict and 0 otherwise.
        EXPECT_EQ(listed[2].diagnostic,
                  "DavadovuDiDuzid: missing.txt: " + std::string(std::strerror(ENOENT)));
        EXPECT_EQ(listed[7].status, 1);
        EXPECT_EQ(readFile(path("same.txt")), kSample);
        const bool strict = std::ranges::find(options, "--strict") != options.end();
        EXPECT_EQ(listed[8].status, strict ? 3 : 0);
        EXPECT_EQ(listed[8].diagnostic, "");
    }
}

// Backslashes and line breaks in a diagnostic are escaped, so each result is one line.
TEST_F(TransformerListMode, ResultLinesAreNumberedAndEscaped)
{
    writeFile(path("in.txt"), "\xE4\xB8\xAD\xE4\xB8\xAD caf\xC3\xA9\n");
    const ProgramRun result = runReading(
        {"--list", "--report"},
        listOf({{"in.txt", "out.txt"}, {"a\\b\nc.txt", "x.txt"}, {"in.txt", "again.txt"}}));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
#ifdef _WIN32
    constexpr int kNoSuchName = EINVAL; // no Windows name holds a line break
#else
    constexpr int kNoSuchName = ENOENT;
#endif
    EXPECT_EQ(result.out,
              "1 report U+4E2D 2\n1 0\n2 1 DavadovuDiDuzid: a\\\\b\\nc.txt: " +
                  std::string(std::strerror(kNoSuchName)) + "\n3 report U+4E2D 2\n3 0\n");
}

// The process answers each entry as soon as it has arrived, while its writer waits.
TEST_F(TransformerListMode, EachEntryIsAnsweredBeforeTheNextIsWritten)
{
    namespace platform = transformer::platform;
    writeFile(path("in.txt"), kSample);
    int input[2];
    int output[2];
    ASSERT_TRUE(openPipe(input));
    ASSERT_TRUE(openPipe(output));
    std::vector<std::string> lines;
    const ProgramRun result = run(
        {"--list"}, {.input = input[0], .output = output[1], .whileRunning = [&] {
                         // Closes this process's copies of the child's ends, so only the test's
                         // write end keeps the list open and only the child keeps the result pipe
                         // open.
                         platform::closeFile(input[0]);
                         platform::closeFile(output[1]);
                         for (const char* name : {"first.txt", "second.txt"}) {
                             const std::string entry = listOf({{"in.txt", name}});
                             EXPECT_TRUE(platform::writeAll(input[1], entry.data(), entry.size()));
                             lines.push_back(nextLine(output[0]));
                             // The output file must already be complete when its result line is
                             // read, before the next entry is written.
                             EXPECT_EQ(readFile(path(name)), kSampleOut);
                         }
                         platform::closeFile(input[1]);
                         // After the list closes, the process must end without another line, so
                         // the read hits end of output and gives an empty string.
                         lines.push_back(nextLine(output[0]));
                         platform::closeFile(output[0]);
                     }});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"1 0", "2 0", ""}));
}

TEST_F(TransformerListMode, AListEndingInsideAnEntryIsAUsageError)
{
    writeFile(path("in.txt"), kSample);
    const std::string whole = listOf({{"in.txt", "out.txt"}});
    for (const std::string& rest :
         {std::string("in.txt"), std::string("in.txt\0", 7), std::string("in.txt\0other", 12)}) {
        SCOPED_TRACE(rest);
        const ProgramRun result = runReading({"--list"}, whole + rest);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "1 0\n");
        EXPECT_EQ(withoutLineEnd(result.err), "DavadovuDiDuzid: the list ends inside an entry");
    }
    // An empty list is no error: nothing is converted and nothing is printed.
    const ProgramRun empty = runReading({"--list"}, "");
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.err, "");
}

TEST_F(TransformerListMode, AWrongOptionValueEndsItBeforeTheListIsRead)
{
    writeFile(path("in.txt"), kSample);
    const ProgramRun result = runReading({"--list", "--eol=cr"}, listOf({{"in.txt", "out.txt"}}));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    // The list mode must fail exactly as the two-argument form does with the same bad option, and
    // no output file may appear.
    EXPECT_EQ(result.err, run({"in.txt", "out.txt", "--eol=cr"}).err);
    EXPECT_FALSE(isPresent(path("out.txt")));
}

#ifndef _WIN32

namespace {

// Writes text into a FIFO once a reader opens it; a reader that never comes is stood in for at
// the end, so the test fails rather than hangs.
class FifoFeeder
{
public:
    FifoFeeder(std::filesystem::path fifo, std::string text)
        : m_fifo(std::move(fifo))
    {
        EXPECT_EQ(::mkfifo(m_fifo.c_str(), 0644), 0);
        m_thread = std::thread([this, text = std::move(text)] {
            // Opening for writing blocks until a reader opens the FIFO.
            const int fd = ::open(m_fifo.c_str(), O_WRONLY | O_CLOEXEC);
            EXPECT_EQ(::write(fd, text.data(), text.size()), ssize_t(text.size()));
            ::close(fd);
        });
    }

    ~FifoFeeder()
    {
        // A non-blocking open for reading succeeds at once and releases a writer still blocked in
        // open, so join returns even if the program never opened the FIFO.
        const int reader = ::open(m_fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_thread.join();
        ::close(reader);
    }

private:
    std::filesystem::path m_fifo;
    std::thread m_thread;
};

} // namespace

// A FIFO is read as a pipe until its writer closes it, in the list as alone. Opening it waits
// for a writer in both forms alike.
TEST_F(TransformerListMode, AFifoIsReadAsTheTwoArgumentFormReadsIt)
{
    const std::vector<Entry> entries = {{"fifo", "fifo.out"}, {"plain.txt", "plain.out"}};
    std::optional<FifoFeeder> feeder;
    const auto prepare = [&] {
        // The old feeder is destroyed first, joining its thread before emptyFolder removes its
        // FIFO.
        feeder.reset();
        emptyFolder();
        writeFile(path("plain.txt"), kSample);
        // Creates the FIFO and starts its writer before either form runs.
        feeder.emplace(path("fifo"), kSample);
    };
    prepare();
    const std::vector<Outcome> listed = throughList(entries, {});
    prepare();
    EXPECT_EQ(listed, oneByOne(entries, {}));
    EXPECT_EQ(listed.at(0).written, kSampleOut);
    EXPECT_EQ(listed.at(1).written, kSampleOut);
}

// A reader of the results gone away ends the process with the write error.
TEST_F(TransformerListMode, AClosedResultPipeEndsTheProcess)
{
    writeFile(path("in.txt"), kSample);
    int output[2];
    // The read end is closed before the run, so the first result the program writes finds no
    // reader.
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    ::close(output[0]);
    const int list = ::open((m_dir / ".list").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const std::string entries = listOf({{"in.txt", "out.txt"}, {"in.txt", "again.txt"}});
    // pwrite leaves the file offset at 0, so the program reads the list from its start.
    ASSERT_EQ(::pwrite(list, entries.data(), entries.size(), 0), ssize_t(entries.size()));
    Streams streams;
    streams.input = list;
    streams.output = output[1];
    const ProgramRun result = run({"--list"}, streams);
    ::close(list);
    ::close(output[1]);
    std::filesystem::remove(m_dir / ".list");
    EXPECT_EQ(result.status, 1) << "a status of -1 means a signal ended the program";
    EXPECT_EQ(result.err,
              "DavadovuDiDuzid: write error: " + std::string(std::strerror(EPIPE)) + "\n");
    // The program stops at the failed write of the first result, so the second entry is never
    // converted.
    EXPECT_FALSE(isPresent(path("again.txt")));
}

#endif
