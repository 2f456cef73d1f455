#pragma once

#include "transformer/ByteSource.h"
#include "transformer/TextSink.h"

#include <cstddef>

namespace transformer {

// Large enough that reads and writes cost little per byte, small enough to stay in cache.
inline constexpr std::size_t kReadBlockSize = 256 * 1024;

// Reads a whole text from source by the program's one reading rule and hands it to sink line by
// line. A byte-order mark selects UTF-8, UTF-16 LE/BE or UTF-32 LE/BE and is dropped. Without
// one, each line that is valid UTF-8 is given as UTF-8 and any other line as 8-bit bytes; a line
// longer than blockSize is decided block by block, so memory stays bounded by blockSize.
// Lines end at CR LF, a lone CR or a lone LF.
void decodeLines(ByteSource& source, TextSink& sink, std::size_t blockSize = kReadBlockSize);

} // namespace transformer
