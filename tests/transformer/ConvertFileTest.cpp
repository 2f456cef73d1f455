#include "transformer/ConvertFile.h"

#include "tests/transformer/FileFolderTest.h"
#include "transformer/Folding.h"
#include "transformer/io/FileError.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using transformer::EightBitCodePage;
using transformer::InputFile;

namespace {

const transformer::ConversionOptions kWindows1252 = [] {
    transformer::ConversionOptions options;
    options.source = {transformer::SourceEncoding::Mode::Named, EightBitCodePage::Windows1252};
    return options;
}();

// Keeps what is written and, at the first write, while the rest of the file is still to be read,
// does what another program might do to the input.
class ChangingSink : public transformer::ByteSink
{
public:
    explicit ChangingSink(std::function<void()> change)
        : m_change(std::move(change))
    {}

    void write(const char* data, std::size_t size) override
    {
        if (m_change)
            std::exchange(m_change, nullptr)();
        text.append(data, size);
    }

    std::string text;

private:
    std::function<void()> m_change;
};

std::string linesOf(std::size_t size)
{
    std::string text;
    while (text.size() < size)
        text += "Pok\xC3\xA9mon line " + std::to_string(text.size()) + "\r\n";
    return text;
}

} // namespace

using ConvertFileTest = FileFolderTest;

// Windows holds the input open against writers. Small files are read on one thread, large ones in
// pieces where there are cores for them.
#ifndef _WIN32
TEST_F(ConvertFileTest, AFileChangedWhileReadFailsTheConversion)
{
    struct Case
    {
        const char* name;
        std::size_t size;
        // Leaves the file as long as it was.
        bool rewrite;
    };

    const Case cases[] = {
        {"small, shrunk", 600'000, false},
        {"small, rewritten", 600'000, true},
        {"large, shrunk", 23'000'000, false},
        {"large, rewritten", 23'000'000, true},
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(change.name);
        const std::string text = linesOf(change.size);
        InputFile input(fileOf(text).c_str());
        // Older than any write now, so that a rewrite within the clock's tick changes the time.
        std::filesystem::last_write_time(
            inputPath(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        ChangingSink out([&] {
            if (change.rewrite)
                testfiles::writeFile(inputPath(), std::string(text.size(), 'x'));
            else
                std::filesystem::resize_file(inputPath(), 7000);
        });
        try {
            transformer::convertFile(input, out, kWindows1252);
            ADD_FAILURE() << "the change went unnoticed";
        } catch (const transformer::FileError& error) {
            EXPECT_EQ(std::string(error.what()), input.path() + ": file changed as it was read");
        }
    }
}
#endif

TEST_F(ConvertFileTest, AnUnchangedFileConvertsWhole)
{
    for (const std::size_t size : {600'000, 3'000'000}) {
        const std::string text = linesOf(size);
        InputFile input(fileOf(text).c_str());
        ChangingSink out(nullptr);
        transformer::convertFile(input, out, kWindows1252);
        EXPECT_TRUE(out.text == transformer::foldText(text, EightBitCodePage::Windows1252));
    }
}
