#pragma once

#include "transformer/ByteSink.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace transformer {

// Writes the blocks of numbered pieces to one sink in the pieces' order, whichever threads fold
// them and in whatever order they finish. A thread hands in a block and goes on folding into
// another; the block is written by whichever thread finds it due first. So a thread whose core runs
// faster is not held back by a slower one: it folds the next piece while its last waits for its
// turn.
//
// The blocks are the writer's, 2 * workers - 1 of them. A worker that hands in a block and takes
// the next gets its own back first, at once when the block was due and written then, and before
// any other worker may take it once written later: so of two per worker, one can always wait for
// its turn, and the worker of the piece whose turn it is never waits for a block that a worker of
// a later piece holds.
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

    // Workers are numbered from 0. Blocks are blockBytes each, touched only as they are used.
    OrderedWriter(ByteSink& out, std::size_t workers, std::size_t blockBytes);

    // A block for worker to fill, once one is free, writing blocks that are due meanwhile; throws
    // Stopped.
    char* takeBlock(std::size_t worker);
    // Hands in size bytes at the start of block as the next of piece, filled by worker, which then
    // takes its next block.
    void hand(std::size_t worker, std::size_t piece, char* block, std::size_t size);
    // The piece has no more blocks: the pieces after it may be written.
    void finish(std::size_t piece);
    // Ends every wait: a piece failed, so none after it may be written.
    void stop();

private:
    struct Block
    {
        char* data;
        std::size_t size;
        std::size_t worker;
    };

    struct Piece
    {
        std::vector<Block> blocks;
        std::size_t writtenBlocks = 0;
        bool finished = false;
    };

    // Each worker, by number, between handing in a block and taking the next.
    struct Worker
    {
        // It has handed in its block and taken none since.
        bool handedIn = false;
        // Its own block, written and given back to it then.
        char* returned = nullptr;
    };

    void writeDue(std::unique_lock<std::mutex>& lock);
    // Where a written block goes: back to its worker if that has none, else to every worker.
    void release(const Block& block);

    ByteSink& m_out;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Last freed first, so that blocks no worker needed stay untouched.
    std::vector<char*> m_free;
    std::vector<Worker> m_workers;
    // The pieces handed in and not yet written whole, by number.
    std::map<std::size_t, Piece> m_pieces;
    // The piece written next.
    std::size_t m_turn = 0;
    // A thread is writing a block, without the lock.
    bool m_writing = false;
    bool m_stopped = false;
};

} // namespace transformer
