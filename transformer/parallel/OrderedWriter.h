#pragma once

#include "transformer/ByteSink.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <map>
#include <mutex>
#include <vector>

namespace transformer {

// Writes the blocks of numbered pieces to one sink in the pieces' order, whichever threads fold
// them and in whatever order they finish. A thread hands in a block and goes on folding; the block
// is written by whichever thread finds it due first. So a thread whose core runs faster is not
// held back by a slower one: it folds the next piece while its last waits for its turn.
class OrderedWriter
{
public:
    // Thrown to a waiting thread once another has stopped the run.
    struct Stopped
    {
    };

    // Thrown where writing a piece's block failed, with the sink's failure.
    struct WriteFailure
    {
        std::size_t piece;
        std::exception_ptr failure;
    };

    explicit OrderedWriter(ByteSink& out);

    // Hands in the next block of piece. data must stay unchanged until written is set, which
    // await() waits for.
    void hand(std::size_t piece, const char* data, std::size_t size, std::atomic<bool>& written);
    // The piece has no more blocks: the pieces after it may be written.
    void finish(std::size_t piece);
    // Returns once written is set, writing blocks that are due meanwhile; throws Stopped.
    void await(const std::atomic<bool>& written);
    // Ends every wait: a piece failed, so none after it may be written.
    void stop();

private:
    struct Block
    {
        const char* data;
        std::size_t size;
        std::atomic<bool>* written;
    };

    struct Piece
    {
        std::vector<Block> blocks;
        std::size_t writtenBlocks = 0;
        bool finished = false;
    };

    void writeDue(std::unique_lock<std::mutex>& lock);

    ByteSink& m_out;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // The pieces handed in and not yet written whole, by number.
    std::map<std::size_t, Piece> m_pieces;
    // The piece written next.
    std::size_t m_turn = 0;
    // A thread is writing a block, without the lock.
    bool m_writing = false;
    std::atomic<bool> m_stopped = false;
};

} // namespace transformer
