#include "transformer/parallel/OrderedWriter.h"

#include "tests/transformer/FailingSink.h"

#include <atomic>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

using transformer::OrderedWriter;

namespace {

// The blocks of a piece as the threads hand them in: one to three, each naming its piece.
std::vector<std::string> blocksOf(std::size_t piece)
{
    std::vector<std::string> blocks;
    for (std::size_t i = 0; i <= piece % 3; ++i)
        blocks.push_back(std::to_string(piece) + '.' + std::to_string(i) + ';');
    return blocks;
}

} // namespace

// Threads take pieces in turn and fold them at uneven speeds, each handing in a block and going on
// while it waits to be written, as the workers do.
TEST(OrderedWriter, WritesEveryBlockInPieceOrderWhateverOrderTheyArrive)
{
    constexpr std::size_t kPieces = 2000;
    FailingSink out;
    OrderedWriter writer(out);
    std::atomic<std::size_t> next = 0;
    const auto work = [&](unsigned seed) {
        std::mt19937 random(seed);
        std::string buffers[2];
        int current = 0;
        std::atomic<bool> written = true;
        for (std::size_t piece; (piece = next++) < kPieces;) {
            for (const std::string& block : blocksOf(piece)) {
                for (unsigned spin = random() % 200; spin > 0; --spin)
                    std::this_thread::yield();
                writer.await(written);
                buffers[current] = block;
                writer.hand(piece, buffers[current].data(), buffers[current].size(), written);
                current = 1 - current;
            }
            writer.finish(piece);
        }
        writer.await(written);
    };
    std::vector<std::thread> threads;
    for (unsigned seed = 1; seed <= 3; ++seed)
        threads.emplace_back(work, seed);
    work(4);
    for (std::thread& thread : threads)
        thread.join();

    std::string expected;
    for (std::size_t piece = 0; piece < kPieces; ++piece) {
        for (const std::string& block : blocksOf(piece))
            expected += block;
    }
    EXPECT_EQ(out.text, expected);
}

TEST(OrderedWriter, AFailedWriteNamesItsPieceAndStopsEveryWait)
{
    FailingSink out;
    out.failingWrite = 2;
    OrderedWriter writer(out);
    std::atomic<bool> first;
    std::atomic<bool> second;
    std::atomic<bool> third;
    writer.hand(1, "b", 1, second);
    writer.hand(2, "c", 1, third);
    writer.hand(0, "a", 1, first);
    try {
        writer.finish(0);
        FAIL() << "the second write failed";
    } catch (const OrderedWriter::WriteFailure& failure) {
        EXPECT_EQ(failure.piece, 1u);
    }
    writer.stop();
    EXPECT_THROW(writer.await(third), OrderedWriter::Stopped);
    EXPECT_EQ(out.text, "a");
}
