#include "transformer/FilePieces.h"

#include <algorithm>
#include <cstring>

namespace transformer {

namespace {

// Enough for a few lines of ordinary text, and small enough to cost nothing when read twice.
constexpr std::size_t kProbeSize = 4096;

const char* lineEndIn(const char* begin, const char* end)
{
    const void* lf = std::memchr(begin, '\n', end - begin);
    const char* lfEnd = lf != nullptr ? static_cast<const char*>(lf) : end;
    const void* cr = std::memchr(begin, '\r', lfEnd - begin);
    return cr != nullptr ? static_cast<const char*>(cr) : lfEnd;
}

} // namespace

FilePieces::FilePieces(const InputFile& file,
                       std::uint64_t firstLine,
                       std::uint64_t size,
                       std::size_t pieceSize,
                       std::uint64_t longestSearch)
    : m_file(file)
    , m_size(size)
    , m_pieceSize(pieceSize)
    , m_longestSearch(longestSearch)
    , m_start(firstLine)
{}

std::optional<FilePiece> FilePieces::next()
{
    const std::lock_guard lock(m_mutex);
    if (m_handedLast)
        return std::nullopt;
    const std::uint64_t start = m_start;
    std::uint64_t end = FilePiece::kToEnd;
    if (m_size - start > m_pieceSize)
        end = lineStartFrom(start + m_pieceSize);
    if (end >= m_size)
        end = FilePiece::kToEnd;
    m_handedLast = end == FilePiece::kToEnd;
    m_start = end;
    return FilePiece{m_number++, start, end, m_handedLast && m_size - start > m_pieceSize};
}

void FilePieces::stop()
{
    const std::lock_guard lock(m_mutex);
    m_handedLast = true;
}

// The first line start at or after position: the byte after an LF, or after a CR that no LF
// follows. kToEnd when there is none before the file's end or within the longest search.
std::uint64_t FilePieces::lineStartFrom(std::uint64_t position) const
{
    char probe[kProbeSize];
    std::uint64_t at = position - 1;
    const std::uint64_t last = position + m_longestSearch;
    bool afterCr = false;
    while (at < last) {
        const std::size_t count =
            m_file.readAt(probe, std::min<std::uint64_t>(sizeof probe, last - at), at);
        if (count == 0)
            break;
        if (afterCr)
            return probe[0] == '\n' ? at + 1 : at;
        const char* end = lineEndIn(probe, probe + count);
        if (end == probe + count) {
            at += count;
            continue;
        }
        const std::uint64_t after = at + (end - probe) + 1;
        if (*end == '\n')
            return after;
        if (end + 1 < probe + count)
            return end[1] == '\n' ? after + 1 : after;
        afterCr = true;
        at = after;
    }
    return FilePiece::kToEnd;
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
    m_position += count;
    return count;
}

} // namespace transformer
