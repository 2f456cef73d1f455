#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ProgramRun
{
    int status = -1;
    std::string out;
    std::string err;
};

// Runs program in folder with the arguments (UTF-8), on POSIX in the C locale, capturing standard
// output and error in files of that folder, which it removes again.
ProgramRun runProgram(const std::filesystem::path& program,
                      const std::filesystem::path& folder,
                      const std::vector<std::string>& arguments);

// As runProgram, with standard input read from the file input.
ProgramRun runProgramReading(const std::filesystem::path& program,
                             const std::filesystem::path& folder,
                             const std::vector<std::string>& arguments,
                             const std::filesystem::path& input);

// As runProgram, as a user whom file permissions bind (root is not); no value when this process
// cannot run anything as such a user.
std::optional<ProgramRun> runBoundByPermissions(const std::filesystem::path& program,
                                                const std::filesystem::path& folder,
                                                const std::vector<std::string>& arguments);

// Pipes to hand the program as standard input or output, and what the test does while the
// program runs (before it is waited for).
struct Streams
{
    int input = -1;
    int output = -1;
    std::function<void()> whileRunning;
};

// As runProgram, with the given standard input or output.
ProgramRun runProgram(const std::filesystem::path& program,
                      const std::filesystem::path& folder,
                      const std::vector<std::string>& arguments,
                      const Streams& streams);
