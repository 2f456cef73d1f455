#pragma once

#include "tests/transformer/ProgramRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// A fresh folder per test, in which the built transformer runs.
class TransformerProgram : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The file of that name (UTF-8) in the test folder.
    std::filesystem::path path(const std::string& name) const;
    ProgramRun run(const std::vector<std::string>& arguments) const;
    // With these bytes as standard input.
    ProgramRun runReading(const std::vector<std::string>& arguments,
                          const std::string& input) const;
    ProgramRun run(const std::vector<std::string>& arguments, const Streams& streams) const;
    std::optional<ProgramRun>
    runBoundByPermissions(const std::vector<std::string>& arguments) const;
    // Which of the names the tests use exist in the test folder.
    std::vector<std::string> entries() const;
    void
    expectFailure(const ProgramRun& result, const std::string& path, const std::string& reason);

    std::filesystem::path m_dir;
};

inline const std::string kSample =
    "Pok\xC3\xA9mon becomes Pokemon and \xC3\x96land becomes Oland\n";
inline const std::string kSampleOut = "Pokemon becomes Pokemon and Oland becomes Oland\r\n";
