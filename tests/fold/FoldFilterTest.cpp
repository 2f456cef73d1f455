/*
 * Runs the quillstrip-fold program, and the transformer it is checked against, as real child
 * processes through posix_spawn. Each child's standard streams are files or pipes inside a folder
 * made by mkdtemp for each test. Each test compares the child's output, error text and exit status
 * with what it expects: 0 on success, 1 when an input or output fails, 2 for a usage error
 * (nothing is read), and 3 when --strict finds replaced characters. Tables of cases cover argument
 * parsing, conversion options, refusing an input that is the output, -o, in-place replacement,
 * failed writes, line-by-line output from a pipe and a reader that closes early.
 */
#include "tests/transformer/CodePageSamples.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Filled by Spawn::finish; out and err are read from the files the child wrote.
struct RunResult
{
    int status = -1; // the exit status, or -1 after a signal
    int signal = 0;
    std::string out;
    std::string err;
};

// Reads the whole file as bytes; a file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Creates or truncates the file, then writes the bytes unchanged.
void writeFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string withoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

// A program started with its standard streams set up by the caller's file actions.
class Spawn
{
public:
    // The file actions and attributes gathered here are applied in the child, in order, before the
    // program replaces it.
    explicit Spawn(std::vector<std::string> args)
        : m_args(std::move(args))
    {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawnattr_init(&m_attributes);
    }

    ~Spawn()
    {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }

    void open(int fd, const fs::path& path, int flags)
    {
        // The mode 0644 counts only when O_CREAT makes a new file.
        posix_spawn_file_actions_addopen(&m_actions, fd, path.c_str(), flags, 0644);
    }

    // Duplicates from onto fd in the child. The duplicate has no close-on-exec flag, so it
    // survives exec even when from was made with O_CLOEXEC.
    void useDescriptor(int fd, int from) { posix_spawn_file_actions_adddup2(&m_actions, from, fd); }

    // SIGPIPE as most shells leave it, whatever this test process does with it.
    void defaultSigpipe()
    {
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGPIPE);
        // The default set has no effect unless POSIX_SPAWN_SETSIGDEF is also set.
        posix_spawnattr_setsigdefault(&m_attributes, &signals);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGDEF);
    }

    pid_t start()
    {
        // argv points into m_args, which lives in this object, so the pointers stay valid through
        // posix_spawn.
        std::vector<char*> argv;
        for (std::string& arg : m_args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        // The only environment the child gets, so system messages such as "No such file or
        // directory" come in the C locale, whatever the test's own settings are.
        char locale[] = "LC_ALL=C";
        char* environment[] = {locale, nullptr};
        pid_t pid = -1;
        // posix_spawn does no PATH search, so argv[0] must be the program's full path.
        const int error =
            posix_spawn(&pid, argv[0], &m_actions, &m_attributes, argv.data(), environment);
        // On failure the error is reported and the returned pid stays -1.
        EXPECT_EQ(error, 0) << std::strerror(error);
        return pid;
    }

    static void finish(pid_t pid, RunResult& result)
    {
        int waitStatus = 0;
        ::waitpid(pid, &waitStatus, 0);
        // A child killed by a signal gets status -1 and its signal number; a normal exit gets
        // signal 0.
        result.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
        result.signal = WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0;
    }

private:
    std::vector<std::string> m_args;
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

class FoldFilter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp fills in the six X characters in place, so the buffer must be writable.
        std::string pattern = ::testing::TempDir() + "fold-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        m_dir = pattern;
    }

    void TearDown() override { fs::remove_all(m_dir); }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    // Runs the filter on args with input as its standard input.
    RunResult run(std::vector<std::string> args, std::string_view input = {}) const
    {
        // Standard input is a file holding input, so the filter always reaches its end; the
        // default is empty.
        writeFile(m_dir / ".stdin", input);
        args.insert(args.begin(), FOLD_PATH);
        Spawn program(std::move(args));
        program.open(0, m_dir / ".stdin", O_RDONLY);
        // Truncated on every run, so one run's output never mixes with the last one's.
        program.open(1, m_dir / ".stdout", O_WRONLY | O_CREAT | O_TRUNC);
        program.open(2, m_dir / ".stderr", O_WRONLY | O_CREAT | O_TRUNC);
        RunResult result;
        Spawn::finish(program.start(), result);
        result.out = readFile(m_dir / ".stdout");
        result.err = readFile(m_dir / ".stderr");
        return result;
    }

    std::string transform(const std::string& input) const
    {
        const std::string output = path(".transformed");
        // The transformer's standard streams are this process's own; only its exit status and
        // output file are checked.
        Spawn program({TRANSFORMER_PATH, input, output});
        RunResult result;
        Spawn::finish(program.start(), result);
        EXPECT_EQ(result.status, 0) << input;
        return readFile(output);
    }

    fs::path m_dir;
};

const std::string kUsageError = "Usage: quillstrip-fold [OPTION]... [FILE]...\n"
                                "Try 'quillstrip-fold --help' for more information.\n";

std::string usageError(const std::string& why)
{
    return "quillstrip-fold: " + why + "\n" + kUsageError;
}

} // namespace

TEST_F(FoldFilter, ConvertsItsInputsInTurn)
{
    // one.txt has a CR LF line end and no final line end; its expected text ends with "\n" anyway.
    writeFile(path("one.txt"), "caf\xC3\xA9\r\n\xC3\x96land");
    // A lone CR here also counts as a line end and becomes "\n".
    writeFile(path("two.txt"), "na\xEFve\rend\n");
    // A file named like an option, read only after "--".
    writeFile(path("--crlf"), "a file, not an option\n");
    fs::create_directory(path("folder"));
    const std::string one = "cafe\nOland\n";
    const std::string two = "naive\nend\n";
    const std::string piped = "Pok\xC3\xA9mon\n";
    const std::string pipedOut = "Pokemon\n";
    const auto missing =
        "quillstrip-fold: " + path("missing.txt") + ": No such file or directory\n";
    const auto folder = "quillstrip-fold: " + path("folder") + ": Is a directory\n";

    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::string expectedOut;
        std::string expectedErr;
        int expectedStatus;
    };

    // Every case gets the same piped text on standard input, so a case that reads standard input
    // shows pipedOut in its output.
    const Case cases[] = {
        {"standard input when no file is named", {}, pipedOut, "", 0},
        {"several files in turn", {path("one.txt"), path("two.txt")}, one + two, "", 0},
        {"a dash among files is standard input",
         {path("one.txt"), "-", path("two.txt")},
         one + pipedOut + two,
         "",
         0},
        {"a second dash finds standard input read", {"-", "-"}, pipedOut, "", 0},
        {"crlf anywhere before the files", {path("two.txt"), "--crlf"}, "naive\r\nend\r\n", "", 0},
        {"after a double dash a name is a file",
         {"--", path("--crlf")},
         "a file, not an option\n",
         "",
         0},
        {"unreadable inputs are named and skipped",
         {path("one.txt"), path("missing.txt"), path("folder"), path("two.txt")},
         one + two,
         missing + folder,
         1},
        {"an unknown long option",
         {"--lf", path("one.txt")},
         "",
         usageError("unknown option '--lf'"),
         2},
        {"an unknown short option", {"-c"}, "", usageError("unknown option '-c'"), 2},
        {"an unknown short option joined to a known one",
         {"-Vc"},
         "",
         usageError("unknown option '-c'"),
         2},
        {"a value for an option that takes none",
         {"--crlf=yes"},
         "",
         usageError("option '--crlf' takes no value"),
         2},
        {"-o without its file", {"-o"}, "", usageError("option '-o' needs a value"), 2},
        {"-i without a file", {"-i.bak"}, "", usageError("option '-i' needs a FILE to replace"), 2},
        {"-i on standard input",
         {"-i", path("one.txt"), "-"},
         "",
         usageError("option '-i' cannot replace standard input"),
         2},
        {"-i with -o",
         {"-i", "-o", path("out.txt"), path("one.txt")},
         "",
         usageError("options '-i' and '-o' cannot be used together"),
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = run(c.args, piped);
        EXPECT_EQ(result.out, c.expectedOut);
        EXPECT_EQ(result.err, c.expectedErr);
        EXPECT_EQ(result.status, c.expectedStatus);
    }
}

TEST_F(FoldFilter, HelpAndVersionReadNothing)
{
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        // A missing file named after --help gives neither an error nor status 1, which shows no
        // input is opened.
        const RunResult help = run({option, path("missing.txt")});
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(help.out.starts_with("Usage: quillstrip-fold [OPTION]... [FILE]...\n"))
            << help.out;
        for (const char* named : {"-o, --output=FILE",
                                  "-i, --in-place[=SUFFIX]",
                                  "--crlf",
                                  "--lang=CODE",
                                  "--lang=de",
                                  "--scripts=MODE",
                                  "--scripts=latin",
                                  "--eol=END",
                                  "--eol=keep",
                                  "--from=PAGE",
                                  "--from=iso-8859-2",
                                  "--report",
                                  "--strict",
                                  "-h, --help",
                                  "-V, --version"})
            EXPECT_NE(help.out.find(named), std::string::npos) << named;
        EXPECT_EQ(help.err, "");
    }

    for (const char* option : {"--version", "-V"}) {
        SCOPED_TRACE(option);
        const RunResult version = run({option});
        EXPECT_EQ(version.status, 0);
        // The version string is a macro joined to the literal at compile time.
        EXPECT_EQ(version.out, "quillstrip-fold (Quillstrip) " QUILLSTRIP_VERSION "\n");
        EXPECT_EQ(version.err, "");
    }
}

// The same library under both programs: --crlf writes the transformer's bytes, and the default
// differs only in its line ends, over every sample and fuzz seed and seeded random bytes.
TEST_F(FoldFilter, WritesTheTransformersTextOverTheCorpus)
{
    std::vector<std::string> corpus;
    for (const char* folder : {SAMPLE_TEXTS, FUZZ_SEEDS}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            corpus.push_back(entry.path().string());
    }
    // A fixed seed gives the same bytes on every run.
    std::mt19937 random(20210831);
    std::string bytes(1 << 20, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() % 8 == 0 ? "\r\n\xC3\xE9"[random() % 4] : random());
    writeFile(path("random.bin"), bytes);
    corpus.push_back(path("random.bin"));
    // A single line of 614400 bytes, ended by non-ASCII bytes and no line end.
    writeFile(path("long-line.txt"), std::string(600 * 1024, 'a') + "\xC3\xA9\xE9");
    corpus.push_back(path("long-line.txt"));

    for (const std::string& file : corpus) {
        SCOPED_TRACE(file);
        const std::string expected = transform(file);
        // An empty expected text would also match a filter that wrote nothing.
        EXPECT_FALSE(expected.empty());
        const RunResult crlf = run({"--crlf", file});
        EXPECT_EQ(crlf.status, 0);
        // EXPECT_TRUE on == so a failure does not print megabytes of output.
        EXPECT_TRUE(crlf.out == expected);
        const RunResult lf = run({file});
        EXPECT_TRUE(lf.out == withoutCarriageReturns(expected));
        const RunResult defaults =
            run({"--lang=none", "--scripts=question", "--eol=lf", "--from=system", file});
        EXPECT_TRUE(defaults.out == lf.out);
    }
}

// The options of the conversion, read as the transformer reads them, per input of one run.
TEST_F(FoldFilter, TakesTheConversionsOptions)
{
    // CR LF, a lone CR, LF, LF followed by CR LF, and a last line without an end.
    const std::string mixed = "caf\xC3\xA9\r\nb\rc\n\r\nd";
    writeFile(path("mixed.txt"), mixed);
    using codepagesamples::inPage;
    using transformer::EightBitCodePage;
    // inPage encodes a sample text in the named 8-bit code page.
    writeFile(path("czech.txt"),
              inPage(codepagesamples::kPolishAndCzech, EightBitCodePage::Windows1250) + "\n");
    writeFile(path("russian.txt"),
              inPage(codepagesamples::kShortRussian, EightBitCodePage::Windows1251) + "\n");
    const std::string polish = inPage(codepagesamples::kPolish, EightBitCodePage::Iso8859_2) + "\n";
    writeFile(path("signs.txt"),
              "\xE4\xB8\xAD\xE2\x98\x83 ? \xE4\xB8\xAD\xE4\xB8\xAD \xE2\x98\x83 \xE2\x9C\x88\n");
    const std::string czech = "Lodz, Prilis zlutoucky kun\n";
    const std::string russian = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, "
                                "\xD0\xBA\xD0\xB0\xD0\xBA \xD0\xB4\xD0\xB5\xD0\xBB\xD0\xB0?\n";
    // Each character with no plain form becomes one "?"; the "?" already in the input stays.
    const std::string signs = "?? ? ?? ? ?\n";
    const std::string counted =
        "6 characters had no plain form: \xE4\xB8\xAD (3), \xE2\x98\x83 (2), "
        "\xE2\x9C\x88 (1)\n";

    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        std::string expectedOut;
        std::string expectedErr;
        int expectedStatus;
    };

    const Case cases[] = {
        {"line ends kept from a file",
         {"--eol=keep", path("mixed.txt")},
         "",
         "cafe\r\nb\rc\n\r\nd",
         "",
         0},
        {"line ends kept from standard input", {"--eol=keep"}, mixed, "cafe\r\nb\rc\n\r\nd", "", 0},
        {"LF spelled out", {"--eol=lf"}, mixed, "cafe\nb\nc\n\nd\n", "", 0},
        {"CR LF as with --crlf", {"--eol", "crlf"}, mixed, "cafe\r\nb\r\nc\r\n\r\nd\r\n", "", 0},
        {"German", {"--lang=de"}, "M\xC3\xBCller\n", "Mueller\n", "", 0},
        {"Windows-1250 by name", {"--from=windows-1250", path("czech.txt")}, "", czech, "", 0},
        {"each input guessed alone",
         {"--from=auto", "--scripts=keep", path("czech.txt"), "-", path("russian.txt")},
         polish,
         czech + "Zazolc gesla jazn, pchnac w te lodz jeza lub osm skrzyn fig.\n" + russian,
         "",
         0},
        {"report", {"--report", path("signs.txt")}, "", signs, counted, 0},
        {"report of what keep mode kept",
         {"--report", "--scripts=keep", path("signs.txt")},
         "",
         "\xE4\xB8\xAD\xE2\x98\x83 ? \xE4\xB8\xAD\xE4\xB8\xAD \xE2\x98\x83 \xE2\x9C\x88\n",
         "6 characters had no plain form and were kept unchanged: \xE4\xB8\xAD (3), "
         "\xE2\x98\x83 (2), \xE2\x9C\x88 (1)\n",
         0},
        {"report of guessed pages",
         {"--report", "--from=auto", path("czech.txt"), path("signs.txt")},
         "",
         czech + signs,
         counted + path("czech.txt") + ": code page guessed as windows-1250\n",
         0},
        {"strict after the whole output",
         {"--strict", path("signs.txt"), "-"},
         "ok\n",
         signs + "ok\n",
         "",
         3},
        {"strict with no ? of its own", {"--strict"}, "? caf\xC3\xA9\n", "? cafe\n", "", 0},
        {"strict on a guessed page",
         {"--strict", "--from=auto", path("czech.txt")},
         "",
         czech,
         "",
         3},
        {"an unknown line end",
         {"--eol=cr"},
         "",
         "",
         usageError("unknown value 'cr' for '--eol'"),
         2},
        {"an unknown code page",
         {"--from=ebcdic"},
         "",
         "",
         usageError("unknown code page 'ebcdic' for '--from'"),
         2},
        {"a language without its value",
         {"--lang"},
         "",
         "",
         usageError("option '--lang' needs a value"),
         2},
        {"strict with a value",
         {"--strict=yes"},
         "",
         "",
         usageError("option '--strict' takes no value"),
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = run(c.args, c.input);
        EXPECT_EQ(result.out, c.expectedOut);
        EXPECT_EQ(result.err, c.expectedErr);
        EXPECT_EQ(result.status, c.expectedStatus);
    }
}

// Output appended to one of its own inputs would never reach that input's end: such an input is
// named and skipped, standard input as a named file, and the other inputs are still converted.
TEST_F(FoldFilter, RefusesAnInputThatIsItsOutput)
{
    // Standard input and standard output are both log.txt, so every case has an input that is its
    // own output.
    const std::string log = path("log.txt");
    const std::string refused = ": input file is output file\n";

    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::string expectedErr;
        std::string expectedLog;
    };

    const Case cases[] = {
        {"a named file", {log, path("other.txt")}, "quillstrip-fold: " + log + refused, "naive\n"},
        {"standard input", {"-", path("other.txt")}, "quillstrip-fold: -" + refused, "naive\n"},
        {"standard input by default", {}, "quillstrip-fold: -" + refused, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(log, "caf\xC3\xA9\n");
        writeFile(path("other.txt"), "na\xEFve\n");
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), FOLD_PATH);
        Spawn program(std::move(args));
        program.open(0, log, O_RDONLY);
        // O_APPEND with no truncation keeps the log's bytes, and the converted other.txt lands
        // after them.
        program.open(1, log, O_WRONLY | O_APPEND);
        program.open(2, path(".stderr"), O_WRONLY | O_CREAT | O_TRUNC);
        RunResult result;
        Spawn::finish(program.start(), result);
        // The refused input alone makes the status 1.
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(readFile(path(".stderr")), c.expectedErr);
        EXPECT_EQ(readFile(log), "caf\xC3\xA9\n" + c.expectedLog);
    }
}

// -o FILE writes there, emptying FILE first, but never when an input is FILE itself.
TEST_F(FoldFilter, WritesToTheFileOfOptionO)
{
    const std::string out = path("out.txt");
    const std::string older = "an older and longer text\n";
    const std::string refused = ": input file is output file\n";

    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::string file;
        std::string expectedFile;
        std::string expectedErr;
        int expectedStatus;
    };

    // The file is truncated and then written only when no input is the file itself. In the refused
    // cases even one.txt's text is not written there.
    const Case cases[] = {
        {"-o and its file apart", {"-o", out, path("one.txt")}, out, "cafe\n", "", 0},
        {"-o with its file joined", {"-o" + out, path("one.txt")}, out, "cafe\n", "", 0},
        {"the long form", {path("one.txt"), "--output=" + out}, out, "cafe\n", "", 0},
        {"a named input that is the file",
         {"-o", out, path("one.txt"), out},
         out,
         older,
         "quillstrip-fold: " + out + refused,
         1},
        {"standard input that is the file",
         {"-o", path(".stdin"), path("one.txt"), "-"},
         path(".stdin"),
         older,
         "quillstrip-fold: -" + refused,
         1},
    };
    writeFile(path("one.txt"), "caf\xC3\xA9\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(out, older);
        // Standard input holds the older text, so a refused standard input can be told apart from
        // one that was converted.
        const RunResult result = run(c.args, older);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.expectedErr);
        EXPECT_EQ(result.status, c.expectedStatus);
        EXPECT_EQ(readFile(c.file), c.expectedFile);
    }
}

// -i puts each file's text in its place with the file's mode and group, and with a suffix keeps
// the original under it. A file that cannot be replaced is named and left as it was, and no new
// file stays behind.
TEST_F(FoldFilter, ReplacesFilesInPlace)
{
    const std::string original = "caf\xC3\xA9\r\n";
    const fs::path folder = path("files");
    const std::string file = (folder / "a.txt").string();
    const std::string link = (folder / "link.txt").string();
    const std::string subfolder = (folder / "sub").string();
    const std::string missing = (folder / "missing.txt").string();
    const std::string notRegular = ": not a regular file\n";
    const std::string expectedErr = "quillstrip-fold: " + link + notRegular +
                                    "quillstrip-fold: " + subfolder + notRegular +
                                    "quillstrip-fold: " + missing + ": No such file or directory\n";

    struct Case
    {
        const char* option;
        std::string backup; // empty for none
    };

    // No suffix means no backup; a suffix is appended to the file name to name the backup.
    const Case cases[] = {{"-i", ""}, {"-i.orig", "a.txt.orig"}, {"--in-place=~", "a.txt~"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        fs::remove_all(folder);
        fs::create_directories(subfolder);
        writeFile(file, original);
        // A relative link inside the folder that points at a.txt.
        fs::create_symlink("a.txt", link);
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        // Another group where the test may give one (as root); else the group stays the user's.
        const bool otherGroup = ::chown(file.c_str(), -1, 4321) == 0;

        // The link, the folder and the missing name each give an error line, in the order named,
        // and the status is 1; only a.txt is replaced.
        const RunResult result = run({c.option, link, file, subfolder, missing});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, expectedErr);

        // The CR LF line end becomes LF by default.
        EXPECT_EQ(readFile(file), "cafe\n");
        struct stat status;
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0640u);
        if (otherGroup) {
            EXPECT_EQ(status.st_gid, 4321u);
        }
        // Replacing a.txt must leave the link a link, not a copy.
        EXPECT_TRUE(fs::is_symlink(link));
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        // Sorted order: "a.txt", then its backup (which extends that name), then "link.txt" and
        // "sub", so a backup goes in at index 1.
        std::vector<std::string> expectedNames = {"a.txt", "link.txt", "sub"};
        if (!c.backup.empty()) {
            expectedNames.insert(expectedNames.begin() + 1, c.backup);
            EXPECT_EQ(readFile(folder / c.backup), original);
        }
        // No temporary file from the replacement is left in the folder.
        EXPECT_EQ(names, expectedNames);
    }
}

// A replacement that cannot be written whole (here: a file size limit) leaves the original as it
// was, and no new file beside it.
TEST_F(FoldFilter, FailedReplacementLeavesTheFileAsItWas)
{
    fs::create_directory(path("files"));
    const std::string file = path("files/a.txt");
    // 100000 bytes, well past the 4096-byte limit set below, so writing the replacement must fail.
    const std::string original(100'000, 'x');
    writeFile(file, original);
    Spawn program({FOLD_PATH, "-i.orig", file});
    program.open(2, path(".stderr"), O_WRONLY | O_CREAT | O_TRUNC);
    // Limits and ignored signals pass to the child: a write past the limit then fails with EFBIG.
    rlimit previousLimit;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    rlimit limit = previousLimit;
    // Only the soft limit is lowered. SIGXFSZ is ignored so the write fails with EFBIG instead of
    // the child being killed, and both are restored right after the start.
    limit.rlim_cur = 4096;
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const pid_t pid = program.start();
    ::setrlimit(RLIMIT_FSIZE, &previousLimit);
    std::signal(SIGXFSZ, previousSignal);
    RunResult result;
    Spawn::finish(pid, result);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(readFile(path(".stderr")),
              "quillstrip-fold: " + file + ": write error: File too large\n");
    // Neither the original nor the folder may change: not even the .orig backup is left.
    EXPECT_TRUE(readFile(file) == original);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(path("files")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"a.txt"});
}

// Lines from a pipe come out while the writer still holds it open, as tail -f feeds them.
TEST_F(FoldFilter, WritesLinesAsTheyArrive)
{
    int input[2];
    int output[2];
    // O_CLOEXEC keeps the original ends out of the child; it sees only the copies dup'd onto its
    // standard streams.
    ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    Spawn program({FOLD_PATH});
    program.useDescriptor(0, input[0]);
    program.useDescriptor(1, output[1]);
    program.open(2, path(".stderr"), O_WRONLY | O_CREAT | O_TRUNC);
    const pid_t pid = program.start();
    ::close(input[0]);
    ::close(output[1]);

    for (const auto& [line, expected] :
         {std::pair<std::string, std::string>{"caf\xC3\xA9\n", "cafe\n"},
          {"na\xEFve\r\n", "naive\n"}}) {
        // Each line is written and its output awaited while the input is still open, so the line
        // cannot wait for end of input.
        ASSERT_EQ(::write(input[1], line.data(), line.size()), ssize_t(line.size()));
        std::string received;
        while (received.size() < expected.size()) {
            // Only a guard against a filter that holds its lines back: the line comes at once.
            pollfd readable{output[0], POLLIN, 0};
            // Sixty seconds passes only for a filter that holds its lines back.
            ASSERT_EQ(::poll(&readable, 1, 60'000), 1) << "still waiting for " << expected;
            char buffer[64];
            const ssize_t count = ::read(output[0], buffer, sizeof buffer);
            ASSERT_GT(count, 0);
            received.append(buffer, std::size_t(count));
        }
        EXPECT_EQ(received, expected);
    }
    ::close(input[1]);
    // After input closes, the filter ends and the read sees end of file, so nothing more was
    // written.
    char rest;
    EXPECT_EQ(::read(output[0], &rest, 1), 0);
    ::close(output[0]);
    RunResult result;
    Spawn::finish(pid, result);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(readFile(path(".stderr")), "");
}

// A reader that stops early (head) ends the filter as it ends cat: by SIGPIPE, or, where the
// caller ignores that signal, with a write error and status 1.
TEST_F(FoldFilter, ClosedPipeEndsItAsItEndsCat)
{
    // 64 KiB and then 4 MiB of line ends, far more than a pipe holds, so the filter is still
    // writing when the reader goes away.
    writeFile(path("big.txt"), std::string(1 << 16, 'x') + std::string(4 << 20, '\n'));
    for (const bool ignoreSigpipe : {false, true}) {
        SCOPED_TRACE(ignoreSigpipe ? "SIGPIPE ignored" : "SIGPIPE default");
        int pipeEnds[2];
        ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0); // the filter must hold no read end
        Spawn program({FOLD_PATH, path("big.txt")});
        program.useDescriptor(1, pipeEnds[1]);
        program.open(2, path(".stderr"), O_WRONLY | O_CREAT | O_TRUNC);
        if (!ignoreSigpipe)
            program.defaultSigpipe();
        // An ignored signal stays ignored through exec.
        const auto previous = std::signal(SIGPIPE, ignoreSigpipe ? SIG_IGN : SIG_DFL);
        const pid_t pid = program.start();
        std::signal(SIGPIPE, previous);
        ::close(pipeEnds[1]);
        char start[16];
        // Reading 16 bytes and closing the read end leaves the filter writing into a pipe with no
        // reader.
        EXPECT_EQ(::read(pipeEnds[0], start, sizeof start), ssize_t(sizeof start));
        ::close(pipeEnds[0]);
        RunResult result;
        Spawn::finish(pid, result);
        // Ignoring SIGPIPE turns the signal into an EPIPE write error: one error line and status
        // 1. With the default, the signal ends the child silently.
        if (ignoreSigpipe) {
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(readFile(path(".stderr")), "quillstrip-fold: write error: Broken pipe\n");
        } else {
            EXPECT_EQ(result.signal, SIGPIPE);
            EXPECT_EQ(readFile(path(".stderr")), "");
        }
    }
}
