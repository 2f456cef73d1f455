#include "transformer/parallel/OrderedWriter.h"

namespace transformer {

OrderedWriter::OrderedWriter(ByteSink& out)
    : m_out(out)
{}

void OrderedWriter::hand(std::size_t piece,
                         const char* data,
                         std::size_t size,
                         std::atomic<bool>& written)
{
    written = false;
    std::unique_lock lock(m_mutex);
    m_pieces[piece].blocks.push_back({data, size, &written});
    writeDue(lock);
}

void OrderedWriter::finish(std::size_t piece)
{
    std::unique_lock lock(m_mutex);
    m_pieces[piece].finished = true;
    writeDue(lock);
}

void OrderedWriter::await(const std::atomic<bool>& written)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        writeDue(lock);
        if (written)
            return;
        if (m_stopped)
            throw Stopped{};
        m_changed.wait(lock);
    }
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
// writing already: it writes them.
void OrderedWriter::writeDue(std::unique_lock<std::mutex>& lock)
{
    while (!m_writing && !m_stopped) {
        const auto due = m_pieces.find(m_turn);
        if (due == m_pieces.end())
            return;
        Piece& piece = due->second;
        if (piece.writtenBlocks < piece.blocks.size()) {
            const Block block = piece.blocks[piece.writtenBlocks];
            m_writing = true;
            lock.unlock();
            std::exception_ptr failure;
            try {
                m_out.write(block.data, block.size);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            m_writing = false;
            if (failure)
                throw WriteFailure{m_turn, failure};
            ++piece.writtenBlocks;
            *block.written = true;
        } else if (piece.finished) {
            m_pieces.erase(due);
            ++m_turn;
        } else {
            return;
        }
        m_changed.notify_all();
    }
}

} // namespace transformer
