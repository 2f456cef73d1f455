#include "tests/transformer/TestFiles.h"
#include "tests/transformer/TransformerFixture.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

using testfiles::isPresent;
using testfiles::readFile;
using testfiles::utf8Of;
using testfiles::writeFile;

// Names that differ in case or separator, or that are absolute with a drive, name one file.
TEST_F(TransformerProgram, SameFileInWindowsSpellingsIsRefused)
{
    writeFile(path("in.txt"), kSample);
    std::filesystem::create_directory(path("sub"));
    const std::pair<std::string, std::string> spellings[] = {
        {"in.txt", "IN.TXT"},
        {"In.Txt", "in.txt"},
        {"in.txt", ".\\in.txt"},
        {"in.txt", "sub\\..\\in.txt"},
        {"in.txt", utf8Of(path("in.txt").make_preferred())},
    };
    for (const auto& [input, output] : spellings) {
        SCOPED_TRACE(input + " -> " + output);
        expectFailure(run({input, output}), output, "is the input file");
        EXPECT_EQ(readFile(path("in.txt")), kSample);
    }
}

// The input and the output are opened allowing others to read them but not to write them, so
// a file that another program is writing is neither read half-written nor written over.
TEST_F(TransformerProgram, FilesHeldOpenElsewhereFollowTheirShareModes)
{
    struct Case
    {
        const char* heldFile;
        int access;
        int share;
        const char* failingFile; // none when the conversion goes through
    };

    const Case cases[] = {
        {"in.txt", _O_RDONLY, _SH_DENYNO, nullptr},
        {"in.txt", _O_WRONLY, _SH_DENYNO, "in.txt"},
        {"in.txt", _O_RDONLY, _SH_DENYRD, "in.txt"},
        {"out.txt", _O_RDONLY, _SH_DENYNO, nullptr},
        {"out.txt", _O_WRONLY, _SH_DENYNO, "out.txt"},
        {"out.txt", _O_RDONLY, _SH_DENYWR, "out.txt"},
    };
    for (const Case& held : cases) {
        SCOPED_TRACE(std::string(held.heldFile) + " access " + std::to_string(held.access) +
                     " share " + std::to_string(held.share));
        writeFile(path("in.txt"), kSample);
        writeFile(path("out.txt"), "earlier result\r\n");
        int fd = -1;
        ASSERT_EQ(::_wsopen_s(&fd,
                              path(held.heldFile).c_str(),
                              held.access | _O_BINARY,
                              held.share,
                              _S_IREAD | _S_IWRITE),
                  0);
        const ProgramRun result = run({"in.txt", "out.txt"});
        ::_close(fd);
        if (held.failingFile == nullptr) {
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(readFile(path("out.txt")), kSampleOut);
        } else {
            expectFailure(result, held.failingFile, std::strerror(EACCES));
            EXPECT_EQ(readFile(path("out.txt")), "earlier result\r\n");
        }
        EXPECT_EQ(readFile(path("in.txt")), kSample);
    }
}
