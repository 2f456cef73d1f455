#include "transformer/parallel/PieceConversion.h"

#include "transformer/FoldingSink.h"
#include "transformer/LineDecoder.h"
#include "transformer/parallel/FilePieces.h"
#include "transformer/parallel/OrderedWriter.h"
#include "transformer/parallel/UsableCores.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace transformer {

namespace {

// Every block handed to the writer may wake a sleeping thread, which on a virtual machine takes
// about as long as writing the block: pieces of 112 KB ran 10-15 % faster than pieces of 56 KB,
// alone or two files at once, on a quiet or a loaded machine, for 0.3 MB more memory (two threads,
// each with a piece and two blocks).
constexpr std::size_t kPieceSize = 112 * 1024;
// Room for a piece's output, so that a thread hands in a whole piece and goes on with the next.
constexpr std::size_t kPieceBlockSize = 128 * 1024;
// Below this a second thread costs about as much as it saves.
constexpr long long kSmallestFile = 1024 * 1024;
// Writes are made one after another: beyond a few threads they bound the run, and every thread
// takes memory of its own.
constexpr unsigned kMostThreads = 4;

// What the threads share: the pieces, the writer and the run's failure.
class PieceRun
{
public:
    PieceRun(const InputFile& input,
             std::uint64_t firstLine,
             std::uint64_t size,
             ByteSink& out,
             unsigned threadCount)
        : pieces(input, firstLine, size, kPieceSize, kReadBlockSize)
        , writer(out, threadCount, FoldingSink::blockBytes(kPieceBlockSize))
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
        writer.stop();
    }

    void rethrowFailure()
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

    FilePieces pieces;
    OrderedWriter writer;

private:
    std::mutex m_mutex;
    std::size_t m_piece = 0;
    std::exception_ptr m_failure;
};

// What one thread converts pieces with: its own read block and folding sink, which fills the
// writer's blocks and hands them back to it. It may hand in one block and fold into the next
// before that one is written.
class PieceWorker final : public ByteSink, BlockSupply
{
public:
    PieceWorker(std::size_t number,
                const InputFile& input,
                OrderedWriter& writer,
                EightBitCodePage fallback,
                const ConversionOptions& options)
        : m_number(number)
        , m_input(input)
        , m_writer(writer)
        , m_sink(*this,
                 fallback,
                 kPieceBlockSize,
                 options.lineEnd,
                 vectorLevel(),
                 options.fold,
                 options.countsCharacters() ? &m_counts : nullptr,
                 this)
    {}

    void convert(PieceRun& run)
    {
        try {
            while (const std::optional<FilePiece> piece = run.pieces.next()) {
                m_piece = piece->number;
                PieceSource source(m_input, *piece);
                decodeLinePiece(source, m_sink, m_buffer, lineGoesOnWith(*piece));
                m_writer.finish(m_piece);
            }
        } catch (const OrderedWriter::Stopped&) {
        } catch (const OrderedWriter::WriteFailure& failure) {
            run.fail(failure.piece, failure.failure);
        } catch (...) {
            run.fail(m_piece, std::current_exception());
        }
    }

    // The first bytes of the next piece, when this one ends inside a line: a capital at its end
    // takes its case from them.
    std::optional<std::string_view> lineGoesOnWith(const FilePiece& piece)
    {
        if (!piece.endsInLine)
            return std::nullopt;
        return std::string_view(m_next, m_input.readAt(m_next, sizeof m_next, piece.end));
    }

    char* takeBlock() override
    {
        m_block = m_writer.takeBlock(m_number);
        return m_block;
    }

    // data is the start of the block the sink took last.
    void write(const char*, std::size_t size) override
    {
        m_writer.hand(m_number, m_piece, m_block, size);
    }

    const CharacterCounts& counts() const { return m_counts; }

private:
    const std::size_t m_number;
    const InputFile& m_input;
    OrderedWriter& m_writer;
    ReadBuffer m_buffer;
    char m_next[4];
    CharacterCounts m_counts;
    // The block the sink fills. Declared before the sink, which takes its first block as it is
    // made.
    char* m_block = nullptr;
    FoldingSink m_sink;
    std::size_t m_piece = 0;
};

} // namespace

bool convertInPieces(const InputFile& input,
                     ByteSink& out,
                     EightBitCodePage fallback,
                     const ConversionOptions& options,
                     ConversionReport& report)
{
    const long long size = input.regularSize();
    const unsigned threadCount = std::min(threadBudget(), kMostThreads);
    if (size < kSmallestFile || threadCount < 2)
        return false;
    char firstBytes[4];
    const std::size_t count = input.readAt(firstBytes, sizeof firstBytes, 0);
    const std::optional<std::size_t> firstLine = firstLineOfBytewiseText({firstBytes, count});
    if (!firstLine)
        return false;

    PieceRun run(input, *firstLine, size, out, threadCount);
    std::vector<std::unique_ptr<PieceWorker>> workers;
    for (unsigned i = 0; i < threadCount; ++i)
        workers.push_back(std::make_unique<PieceWorker>(i, input, run.writer, fallback, options));
    std::vector<std::thread> helpers;
    helpers.reserve(threadCount - 1);
    for (unsigned i = 1; i < threadCount; ++i) {
        try {
            helpers.emplace_back([&run, &worker = *workers[i]] { worker.convert(run); });
        } catch (const std::system_error&) {
            break;
        }
    }
    workers[0]->convert(run);
    for (std::thread& helper : helpers)
        helper.join();
    run.rethrowFailure();
    for (const std::unique_ptr<PieceWorker>& worker : workers)
        report.characters.add(worker->counts());
    return true;
}

} // namespace transformer
