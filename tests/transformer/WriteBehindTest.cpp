#include "transformer/parallel/WriteBehind.h"

#include "transformer/io/FileError.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using transformer::FileError;
using transformer::WriteBehind;

namespace {

// Keeps every block with the thread that wrote it; the write numbered failingWrite throws.
class RecordingSink : public transformer::ByteSink
{
public:
    void write(const char* data, std::size_t size) override
    {
        if (++m_writes == failingWrite)
            throw FileError("out.txt", "No space left on device");
        text.append(data, size);
        writers.push_back(std::this_thread::get_id());
    }

    int failingWrite = 0;
    std::string text;
    std::vector<std::thread::id> writers;

private:
    int m_writes = 0;
};

} // namespace

// The caller fills two blocks in turn, as the fold does, and changes each one as soon as the
// write after it returns: every block must be written whole and unchanged, in order.
TEST(WriteBehind, WritesEveryBlockInOrderWhileTheCallerFillsTheNext)
{
    RecordingSink out;
    std::string expected;
    {
        WriteBehind writer(out);
        std::string blocks[2];
        for (int i = 0; i < 500; ++i) {
            std::string& block = blocks[i % 2];
            block.assign(1 + i % 97, static_cast<char>('a' + i % 26));
            expected += block;
            writer.write(block.data(), block.size());
        }
        writer.finish();
    }
    EXPECT_EQ(out.text, expected);
    ASSERT_EQ(out.writers.size(), 500u);
    // A text of one block (a small file) would have needed no thread.
    EXPECT_EQ(out.writers[0], std::this_thread::get_id());
    EXPECT_NE(out.writers[1], std::this_thread::get_id());
}

// The failure surfaces at the next call, and no later block is written after it.
TEST(WriteBehind, AFailedWriteEndsTheOutputAndShowsAtEveryLaterCall)
{
    RecordingSink out;
    out.failingWrite = 3;
    WriteBehind writer(out);
    const std::string block = "abc";
    writer.write(block.data(), block.size());
    writer.write(block.data(), block.size());
    writer.write(block.data(), block.size());
    EXPECT_THROW(writer.write(block.data(), block.size()), FileError);
    try {
        writer.finish();
        ADD_FAILURE() << "finish() did not report the failed write";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "out.txt: No space left on device");
    }
    EXPECT_EQ(out.text, "abcabc");
}

// Leaving early (the input failed to read) still writes the block handed over, then ends.
TEST(WriteBehind, EndingWithABlockInHandWritesItFirst)
{
    RecordingSink out;
    const std::string first = "first ";
    const std::string second = "second";
    {
        WriteBehind writer(out);
        writer.write(first.data(), first.size());
        writer.write(second.data(), second.size());
    }
    EXPECT_EQ(out.text, "first second");
}
