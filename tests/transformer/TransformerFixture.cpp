/*
 * Gives each test its own freshly created temporary folder and runs the built transformer there.
 * SetUp first checks that the vector level can run on this processor, skipping the test if not,
 * unless the emulator variable is set. It then creates the folder, which every helper passes to
 * the shared run functions. TearDown removes the folder again. expectFailure checks the exact
 * single-line diagnostic a failed run must leave.
 */
#include "tests/transformer/TransformerFixture.h"

#include "tests/transformer/TestFiles.h"
#include "transformer/kernels/VectorLevel.h"

#include <cstdlib>
#include <random>
#include <stdexcept>

namespace {

// TRANSFORMER_PATH comes from a preprocessor definition, so every run helper launches the same
// program.
const std::filesystem::path kTransformer = TRANSFORMER_PATH;

#ifdef _WIN32
// Standard error is a text stream, which ends lines the Windows way.
constexpr const char* kLineEnd = "\r\n";
#else
constexpr const char* kLineEnd = "\n";
#endif

// create_directory returns false when the folder already exists, so the loop draws new random
// names until it makes one itself; a folder left by another test or run is never reused.
std::filesystem::path createFreshFolder()
{
    std::random_device random;
    for (;;) {
        const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                             ("transformer-" + std::to_string(random()));
        if (std::filesystem::create_directory(folder))
            return folder;
    }
}

} // namespace

void TransformerProgram::SetUp()
{
    // A vector level forced beyond this processor runs only on an emulated one.
    if (std::getenv("QUILLSTRIP_TEST_EMULATOR") == nullptr) {
        // vectorLevel throws runtime_error when the level asked for cannot run here, and its
        // message becomes the skip reason.
        try {
            transformer::vectorLevel();
        } catch (const std::runtime_error& error) {
            GTEST_SKIP() << error.what();
        }
    }
    m_dir = createFreshFolder();
    // Reachable by the unprivileged user of the permission tests.
    std::filesystem::permissions(m_dir, std::filesystem::perms(0755));
}

void TransformerProgram::TearDown()
{
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

std::filesystem::path TransformerProgram::path(const std::string& name) const
{
    return m_dir / testfiles::fromUtf8(name);
}

ProgramRun TransformerProgram::run(const std::vector<std::string>& arguments) const
{
    return runProgram(kTransformer, m_dir, arguments);
}

ProgramRun TransformerProgram::runReading(const std::vector<std::string>& arguments,
                                          const std::string& input) const
{
    // Standard input is handed over as a file in the test folder; it is deleted right after the
    // run so it does not linger among the test's files.
    const std::filesystem::path file = m_dir / ".stdin";
    testfiles::writeFile(file, input);
    ProgramRun result = runProgramReading(kTransformer, m_dir, arguments, file);
    std::filesystem::remove(file);
    return result;
}

ProgramRun TransformerProgram::run(const std::vector<std::string>& arguments,
                                   const Streams& streams) const
{
    return runProgram(kTransformer, m_dir, arguments, streams);
}

std::optional<ProgramRun>
TransformerProgram::runBoundByPermissions(const std::vector<std::string>& arguments) const
{
    return ::runBoundByPermissions(kTransformer, m_dir, arguments);
}

std::vector<std::string> TransformerProgram::entries() const
{
    std::vector<std::string> names;
    // Only these four fixed names are checked; other files in the folder never appear in the
    // result.
    for (const char* name : {"in.txt", "out.txt", "third.txt", "old.txt"}) {
        if (testfiles::isPresent(path(name)))
            names.push_back(name);
    }
    return names;
}

void TransformerProgram::expectFailure(const ProgramRun& result,
                                       const std::string& path,
                                       const std::string& reason)
{
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(result.out, "");
    // Standard error must hold exactly one line: the fixed prefix, the path, the reason and this
    // platform's line end.
    EXPECT_EQ(result.err, "DavadovuDiDuzid: " + path + ": " + reason + kLineEnd);
}
