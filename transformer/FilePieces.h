#pragma once

#include "transformer/ByteSource.h"
#include "transformer/InputFile.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>

namespace transformer {

// A piece of a file made of whole lines, numbered from 0 in the file's order.
struct FilePiece
{
    // Reads on to the file's end, however far it has grown.
    static constexpr std::uint64_t kToEnd = std::numeric_limits<std::uint64_t>::max();

    std::size_t number;
    std::uint64_t start;
    std::uint64_t end;
    // The rest of the file, longer than a piece: no line starts within the search for a cut.
    bool isLongRest;
};

// Cuts a file into pieces of about pieceSize bytes that start where lines start, handing them out
// one by one to whichever thread asks. The cut is found from a few bytes around it; should a line
// run on past longestSearch, the piece it starts takes the rest of the file.
class FilePieces
{
public:
    FilePieces(const InputFile& file,
               std::uint64_t firstLine,
               std::uint64_t size,
               std::size_t pieceSize,
               std::uint64_t longestSearch);

    // The next piece, or none once the last is handed out (or after stop()).
    std::optional<FilePiece> next();
    void stop();

private:
    std::uint64_t lineStartFrom(std::uint64_t position) const;

    const InputFile& m_file;
    const std::uint64_t m_size;
    const std::size_t m_pieceSize;
    const std::uint64_t m_longestSearch;
    std::mutex m_mutex;
    std::size_t m_number = 0;
    std::uint64_t m_start;
    bool m_handedLast = false;
};

// The bytes of one piece.
class PieceSource final : public ByteSource
{
public:
    PieceSource(const InputFile& file, const FilePiece& piece);

    std::size_t read(char* buffer, std::size_t size) override;

private:
    const InputFile& m_file;
    std::uint64_t m_position;
    const std::uint64_t m_end;
};

} // namespace transformer
