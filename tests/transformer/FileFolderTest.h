#pragma once

#include "tests/transformer/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>

// A fresh folder per test for the input files it writes.
class FileFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device random;
        do
            m_dir = std::filesystem::path(::testing::TempDir()) /
                    ("transformer-" + std::to_string(random()));
        while (!std::filesystem::create_directory(m_dir));
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // Writes text as in.txt and returns its path in UTF-8.
    std::string fileOf(const std::string& text) const
    {
        testfiles::writeFile(inputPath(), text);
        return testfiles::utf8Of(inputPath());
    }

    std::filesystem::path inputPath() const { return m_dir / "in.txt"; }

    std::filesystem::path m_dir;
};
