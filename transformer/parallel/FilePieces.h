#pragma once

#include "transformer/ByteSource.h"
#include "transformer/io/InputFile.h"
#include "transformer/kernels/TextKernels.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

namespace transformer {

// A piece of a file, numbered from 0 in the file's order.
struct FilePiece
{
    // Reads on to the file's end, however far it has grown.
    static constexpr std::uint64_t kToEnd = std::numeric_limits<std::uint64_t>::max();

    std::size_t number;
    std::uint64_t start;
    std::uint64_t end;
    // The piece ends inside a line longer than the decoder's read block, where the decoder
    // decides one block of it and goes on with the next; the line goes on in the next piece.
    bool endsInLine;
};

// Cuts a file into pieces of about pieceSize bytes and hands them out one by one to whichever
// thread asks. A piece ends where a line starts, or inside a line longer than the decoder's read
// block (blockSize) where the decoder cuts that line (see decodeLines), so that every piece
// decodes on its own as it does within the whole file. Cuts are found from the bytes around them;
// only a line longer than a block is read through.
class FilePieces
{
public:
    FilePieces(const InputFile& file,
               std::uint64_t firstLine,
               std::uint64_t size,
               std::size_t pieceSize,
               std::size_t blockSize);

    // The next piece, or none once the last is handed out (or after stop()).
    std::optional<FilePiece> next();
    void stop();

private:
    std::uint64_t lineStartFrom(std::uint64_t position);
    std::uint64_t afterLastLineEnd(std::uint64_t from, std::uint64_t to);
    bool hasLineEnd(std::uint64_t from, std::uint64_t to);
    std::uint64_t blockCut(std::uint64_t blockStart);
    std::size_t lineEndIn(std::string_view bytes) const;
    std::string_view probe(std::uint64_t at, std::uint64_t size);

    const InputFile& m_file;
    const std::uint64_t m_size;
    const std::size_t m_pieceSize;
    const std::size_t m_blockSize;
    const TextKernels& m_kernels;
    std::mutex m_mutex;
    std::unique_ptr<char[]> m_probe;
    std::size_t m_number = 0;
    std::uint64_t m_start;
    // m_start lies inside a line longer than a block.
    bool m_inLine = false;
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
