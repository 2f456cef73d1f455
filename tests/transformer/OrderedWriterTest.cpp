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

// Threads take pieces in turn and fold them at uneven speeds into the writer's blocks, each handing
// in a block and going on with another while it waits to be written, as the workers do. A block
// given again before it was written would show in the output, and one kept from the worker whose
// piece is due would hang the test.
TEST(OrderedWriter, WritesEveryBlockInPieceOrderWhateverOrderTheyArrive)
{
    constexpr std::size_t kPieces = 2000;
    constexpr unsigned kThreads = 4;
    FailingSink out;
    OrderedWriter writer(out, kThreads, 16);
    std::atomic<std::size_t> next = 0;
    const auto work = [&](std::size_t worker) {
        std::mt19937 random(static_cast<unsigned>(worker));
        char* block = writer.takeBlock(worker);
        for (std::size_t piece; (piece = next++) < kPieces;) {
            for (const std::string& text : blocksOf(piece)) {
                for (unsigned spin = random() % 200; spin > 0; --spin)
                    std::this_thread::yield();
                text.copy(block, text.size());
                writer.hand(worker, piece, block, text.size());
                block = writer.takeBlock(worker);
            }
            writer.finish(piece);
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t worker = 1; worker < kThreads; ++worker)
        threads.emplace_back(work, worker);
    work(0);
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
    OrderedWriter writer(out, 2, 1);
    char* blocks[3];
    for (int i = 0; i < 3; ++i) {
        blocks[i] = writer.takeBlock(i % 2);
        *blocks[i] = static_cast<char>('a' + i);
    }
    writer.hand(1, 1, blocks[1], 1);
    writer.hand(0, 2, blocks[2], 1);
    writer.hand(0, 0, blocks[0], 1);
    try {
        writer.finish(0);
        FAIL() << "the second write failed";
    } catch (const OrderedWriter::WriteFailure& failure) {
        EXPECT_EQ(failure.piece, 1u);
    }
    writer.stop();
    EXPECT_THROW(writer.takeBlock(1), OrderedWriter::Stopped);
    EXPECT_EQ(out.text, "a");
}
