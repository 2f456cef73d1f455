#include "transformer/PieceConversion.h"

#include "transformer/FilePieces.h"
#include "transformer/LineDecoder.h"
#include "transformer/UsableCores.h"
#include "transformer/WritingOrder.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace transformer {

namespace {

// Measured from 32 KB to 240 KB: pieces of 96-128 KB ran fastest, smaller ones hand over more
// often and larger ones wait longer for their turn; 96 KB keeps the peak memory of two threads at
// about that of one.
constexpr std::size_t kPieceSize = 96 * 1024;
// Room for a piece's output, so that a piece is written at once, in one turn: waiting for the
// turn in the middle of a piece costs the thread its lead.
constexpr std::size_t kPieceBlockSize = 128 * 1024;
// Below this a second thread costs about as much as it saves.
constexpr long long kSmallestFile = 1024 * 1024;
// Writes are made one after another: beyond a few threads they bound the run, and every thread
// takes memory of its own.
constexpr unsigned kMostThreads = 4;

// What the threads share: the pieces, their order and the run's failure.
class PieceRun
{
public:
    PieceRun(const InputFile& input, std::uint64_t firstLine, std::uint64_t size)
        : pieces(input, firstLine, size, kPieceSize, kReadBlockSize)
    {}

    // Stops the run. Of several failures the earliest piece's is kept: the one a single thread
    // would have met first.
    void fail(std::size_t piece, std::exception_ptr failure)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_failure || piece < m_piece) {
                m_piece = piece;
                m_failure = failure;
            }
        }
        pieces.stop();
        order.stop();
    }

    void rethrowFailure()
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

    FilePieces pieces;
    WritingOrder order;

private:
    std::mutex m_mutex;
    std::size_t m_piece = 0;
    std::exception_ptr m_failure;
};

// What one thread converts pieces with: its own read block and folding sink. The sink writes
// through it, and it waits for the piece's turn before the first write.
class PieceWorker final : public ByteSink
{
public:
    PieceWorker(const InputFile& input,
                ByteSink& out,
                WritingOrder& order,
                EightBitCodePage fallback,
                LineEnd lineEnd)
        : m_input(input)
        , m_out(out)
        , m_order(order)
        , m_sink(*this, fallback, kPieceBlockSize, lineEnd)
    {}

    void convert(PieceRun& run)
    {
        while (const std::optional<FilePiece> piece = run.pieces.next()) {
            m_piece = piece->number;
            m_inTurn = false;
            try {
                PieceSource source(m_input, *piece);
                decodeLinePiece(source, m_sink, m_buffer, piece->endsInLine);
                takeTurn();
                m_order.passTurn(m_piece);
            } catch (const WritingOrder::Stopped&) {
                return;
            } catch (...) {
                run.fail(m_piece, std::current_exception());
                return;
            }
        }
    }

    void write(const char* data, std::size_t size) override
    {
        takeTurn();
        m_out.write(data, size);
    }

private:
    void takeTurn()
    {
        if (!m_inTurn)
            m_order.awaitTurn(m_piece);
        m_inTurn = true;
    }

    const InputFile& m_input;
    ByteSink& m_out;
    WritingOrder& m_order;
    ReadBuffer m_buffer;
    FoldingSink m_sink;
    std::size_t m_piece = 0;
    bool m_inTurn = false;
};

} // namespace

bool convertInPieces(const InputFile& input,
                     ByteSink& out,
                     EightBitCodePage fallback,
                     LineEnd lineEnd)
{
    const long long size = input.regularSize();
    const unsigned threadCount = std::min(usableCores(), kMostThreads);
    if (size < kSmallestFile || threadCount < 2)
        return false;
    char firstBytes[4];
    const std::size_t count = input.readAt(firstBytes, sizeof firstBytes, 0);
    const std::optional<std::size_t> firstLine = firstLineOfBytewiseText({firstBytes, count});
    if (!firstLine)
        return false;

    PieceRun run(input, *firstLine, size);
    const auto work = [&] {
        try {
            PieceWorker(input, out, run.order, fallback, lineEnd).convert(run);
        } catch (...) {
            // Only setting up can fail here, before any piece.
            run.fail(std::numeric_limits<std::size_t>::max(), std::current_exception());
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threadCount - 1);
    for (unsigned i = 1; i < threadCount; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    run.rethrowFailure();
    return true;
}

} // namespace transformer
