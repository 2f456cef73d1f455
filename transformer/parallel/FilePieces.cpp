#include "transformer/parallel/FilePieces.h"

#include "transformer/Utf8.h"
#include "transformer/io/FileError.h"

#include <algorithm>
#include <cstring>

namespace transformer {

namespace {

// The first look for a cut: enough for a few lines of ordinary text, and cheap to read twice.
constexpr std::size_t kFirstProbeSize = 4096;
// Later looks, through a line longer than a block.
constexpr std::size_t kProbeSize = 64 * 1024;

} // namespace

FilePieces::FilePieces(const InputFile& file,
                       std::uint64_t firstLine,
                       std::uint64_t size,
                       std::size_t pieceSize,
                       std::size_t blockSize)
    : m_file(file)
    , m_size(size)
    , m_pieceSize(pieceSize)
    , m_blockSize(blockSize)
    , m_kernels(textKernels(vectorLevel()))
    , m_probe(std::make_unique_for_overwrite<char[]>(kProbeSize + kKernelBlock))
    , m_start(firstLine)
{
    std::memset(m_probe.get() + kProbeSize, 0, kKernelBlock);
}

std::optional<FilePiece> FilePieces::next()
{
    const std::lock_guard lock(m_mutex);
    if (m_handedLast)
        return std::nullopt;
    const std::uint64_t start = m_start;
    std::uint64_t end = FilePiece::kToEnd;
    bool endsInLine = false;
    if (m_inLine && start + m_blockSize <= m_size && !hasLineEnd(start, start + m_blockSize)) {
        end = blockCut(start);
        endsInLine = true;
    } else if (m_size - start > m_pieceSize) {
        end = lineStartFrom(start + m_pieceSize);
        if (end == FilePiece::kToEnd) {
            // No line ends within a block after the cut, so the line there is longer than a
            // block: it is cut where the decoder cuts it.
            const std::uint64_t line = afterLastLineEnd(start, start + m_pieceSize - 1);
            if (line + m_blockSize <= m_size) {
                end = blockCut(line);
                endsInLine = true;
            }
        }
    }
    if (end >= m_size) {
        end = FilePiece::kToEnd;
        endsInLine = false;
    }
    m_handedLast = end == FilePiece::kToEnd;
    m_inLine = endsInLine;
    m_start = end;
    return FilePiece{m_number++, start, end, endsInLine};
}

void FilePieces::stop()
{
    const std::lock_guard lock(m_mutex);
    m_handedLast = true;
}

// The first line start at or after position: the byte after an LF, or after a CR that no LF
// follows. kToEnd when no CR or LF ends a line from position - 1 to a block after position, or
// the file ends first.
std::uint64_t FilePieces::lineStartFrom(std::uint64_t position)
{
    std::uint64_t at = position - 1;
    const std::uint64_t last = position + m_blockSize;
    std::size_t size = kFirstProbeSize;
    while (at < last) {
        const std::string_view bytes = probe(at, std::min<std::uint64_t>(size, last - at));
        if (bytes.empty())
            break;
        const std::size_t end = lineEndIn(bytes);
        if (end == bytes.size()) {
            at += bytes.size();
            size = kProbeSize;
            continue;
        }
        const std::uint64_t after = at + end + 1;
        if (bytes[end] == '\n')
            return after;
        const std::string_view next = probe(after, 1);
        return !next.empty() && next[0] == '\n' ? after + 1 : after;
    }
    return FilePiece::kToEnd;
}

// The position after the last CR or LF in [from, to), or from when there is none.
std::uint64_t FilePieces::afterLastLineEnd(std::uint64_t from, std::uint64_t to)
{
    std::uint64_t found = from;
    for (std::uint64_t at = from; at < to;) {
        const std::string_view bytes = probe(at, std::min<std::uint64_t>(kProbeSize, to - at));
        if (bytes.empty())
            break;
        const auto begin = reinterpret_cast<const unsigned char*>(bytes.data());
        if (const unsigned char* last = m_kernels.findLastLineEnd(begin, begin + bytes.size()))
            found = at + (last - begin) + 1;
        at += bytes.size();
    }
    return found;
}

bool FilePieces::hasLineEnd(std::uint64_t from, std::uint64_t to)
{
    for (std::uint64_t at = from; at < to;) {
        const std::string_view bytes = probe(at, std::min<std::uint64_t>(kProbeSize, to - at));
        if (bytes.empty())
            return false;
        if (lineEndIn(bytes) != bytes.size())
            return true;
        at += bytes.size();
    }
    return false;
}

// Where the decoder ends the block of a long line that starts at blockStart: at the block's end,
// less a UTF-8 sequence that the block leaves unfinished.
std::uint64_t FilePieces::blockCut(std::uint64_t blockStart)
{
    const std::uint64_t blockEnd = blockStart + m_blockSize;
    const std::size_t tailSize = std::min<std::size_t>(m_blockSize, 3);
    return blockEnd - utf8::unfinishedTailLength(probe(blockEnd - tailSize, tailSize));
}

// The offset of the first CR or LF in bytes, or bytes.size().
std::size_t FilePieces::lineEndIn(std::string_view bytes) const
{
    const auto begin = reinterpret_cast<const unsigned char*>(bytes.data());
    return m_kernels.findLineEnd(begin, begin + bytes.size()) - begin;
}

// Reads at most size bytes at at into the probe buffer, which the line-end kernels may read a
// block past.
std::string_view FilePieces::probe(std::uint64_t at, std::uint64_t size)
{
    return {m_probe.get(),
            m_file.readAt(m_probe.get(), std::min<std::uint64_t>(size, kProbeSize), at)};
}

PieceSource::PieceSource(const InputFile& file, const FilePiece& piece)
    : m_file(file)
    , m_position(piece.start)
    , m_end(piece.end)
{}

std::size_t PieceSource::read(char* buffer, std::size_t size)
{
    const std::size_t count =
        m_file.readAt(buffer, std::min<std::uint64_t>(size, m_end - m_position), m_position);
    // The piece was cut from what the file held before: it has since lost its end.
    if (count == 0 && size > 0 && m_position < m_end && m_end != FilePiece::kToEnd)
        throw FileError(m_file.path(), kFileChanged);
    m_position += count;
    return count;
}

} // namespace transformer
