#pragma once

#include "transformer/ByteSource.h"
#include "transformer/TextSink.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

namespace transformer {

// Large enough that reads and writes cost little per byte, small enough to stay in cache.
inline constexpr std::size_t kReadBlockSize = 256 * 1024;

// Reads a whole text from source by the program's one reading rule and hands it to sink line by
// line. A byte-order mark selects UTF-8, UTF-16 LE/BE or UTF-32 LE/BE and is dropped. Without
// one, each line that is valid UTF-8 is given as UTF-8 and any other line as 8-bit bytes; a line
// longer than blockSize is decided block by block, so memory stays bounded by blockSize.
// Lines end at CR LF, a lone CR or a lone LF.
void decodeLines(ByteSource& source, TextSink& sink, std::size_t blockSize = kReadBlockSize);

// The block a decoder reads into, kept by a caller that decodes many pieces of one text. Memory is
// taken only as far as the pieces fill it.
class ReadBuffer
{
public:
    explicit ReadBuffer(std::size_t blockSize = kReadBlockSize);

    char* data() { return m_bytes.get(); }

    std::size_t capacity() const { return m_capacity; }

private:
    std::size_t m_capacity;
    std::unique_ptr<char[]> m_bytes;
};

// Where the lines of a text whose bytes begin with firstBytes (at least four, or the whole text)
// start, when its lines can be decoded piece by piece: after a UTF-8 byte-order mark, or at 0
// without a mark. None for UTF-16 and UTF-32, whose lines end in units of more than one byte.
std::optional<std::size_t> firstLineOfBytewiseText(std::string_view firstBytes);

// Decodes a piece of such a text as decodeLines decodes it within the whole text, when the piece
// starts and, unless it is the text's last, ends where a line starts or where decodeLines cuts a
// line longer than the buffer. At the latter end the line goes on with lineGoesOnWith, the bytes
// after the piece (up to four); at any other it is nullopt.
void decodeLinePiece(ByteSource& source,
                     TextSink& sink,
                     ReadBuffer& buffer,
                     std::optional<std::string_view> lineGoesOnWith);

} // namespace transformer
