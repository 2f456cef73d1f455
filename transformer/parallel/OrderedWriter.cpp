/*
 * Collects handed-in blocks per piece number in m_pieces and writes them in m_turn order: every
 * call that changes that state runs writeDue, so whichever thread makes a block due or finds it
 * due writes it, one thread at a time. Written blocks go back through release, first to their own
 * worker, and takeBlock waits on m_changed until one is free.
 */
#include "transformer/parallel/OrderedWriter.h"

#include <algorithm>
#include <utility>

namespace transformer {

OrderedWriter::OrderedWriter(ByteSink& out, std::size_t workers, std::size_t blockBytes)
    : m_out(out)
    , m_workers(workers)
{
    // Makes 2 * workers - 1 blocks, and at least one: 4 workers get 7.
    for (std::size_t i = 0; i + 1 < 2 * std::max<std::size_t>(workers, 1); ++i) {
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(blockBytes));
        m_free.push_back(m_blocks.back().get());
    }
}

char* OrderedWriter::takeBlock(std::size_t worker)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        writeDue(lock);
        if (m_stopped)
            throw Stopped{};
        Worker& taker = m_workers[worker];
        // Its own written block first, so a worker whose piece is due never waits on a block held
        // for a later piece.
        char* block = std::exchange(taker.returned, nullptr);
        if (block == nullptr && !m_free.empty()) {
            block = m_free.back();
            m_free.pop_back();
        }
        if (block != nullptr) {
            // Until it hands in again, its released blocks go to m_free.
            taker.handedIn = false;
            return block;
        }
        // Woken by notify_all in writeDue or stop.
        m_changed.wait(lock);
    }
}

void OrderedWriter::hand(std::size_t worker, std::size_t piece, char* block, std::size_t size)
{
    std::unique_lock lock(m_mutex);
    m_pieces[piece].blocks.push_back({block, size, worker});
    m_workers[worker].handedIn = true;
    writeDue(lock);
}

void OrderedWriter::finish(std::size_t piece)
{
    std::unique_lock lock(m_mutex);
    m_pieces[piece].finished = true;
    writeDue(lock);
}

void OrderedWriter::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
}

// Writes, one block at a time without the lock, every block that is due, unless another thread is
// writing already: it writes them, as it goes on until none is due.
void OrderedWriter::writeDue(std::unique_lock<std::mutex>& lock)
{
    while (!m_writing && !m_stopped) {
        const auto due = m_pieces.find(m_turn);
        if (due == m_pieces.end())
            return;
        Piece& piece = due->second;
        if (piece.writtenBlocks < piece.blocks.size()) {
            const Block block = piece.blocks[piece.writtenBlocks];
            // Other threads return from writeDue while this is set; this thread goes on with
            // whatever becomes due meanwhile.
            m_writing = true;
            lock.unlock();
            std::exception_ptr failure;
            try {
                m_out.write(block.data, block.size);
                m_out.wait();
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            m_writing = false;
            if (failure)
                throw WriteFailure{m_turn, failure};
            ++piece.writtenBlocks;
            release(block);
        } else if (piece.finished) {
            m_pieces.erase(due);
            ++m_turn;
        } else {
            return;
        }
        m_changed.notify_all();
    }
}

void OrderedWriter::release(const Block& block)
{
    Worker& owner = m_workers[block.worker];
    if (owner.handedIn && owner.returned == nullptr)
        owner.returned = block.data;
    else
        m_free.push_back(block.data);
}

} // namespace transformer
