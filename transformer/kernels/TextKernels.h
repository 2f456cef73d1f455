#pragma once

#include "transformer/FoldingTable.h"
#include "transformer/kernels/VectorLevel.h"

#include <cstddef>
#include <cstdint>

namespace transformer {

// The most bytes a kernel loads at once: text handed to a kernel must be followed by this many
// readable bytes, whose values do not matter.
inline constexpr std::size_t kKernelBlock = 64;

// Output a fold may write past its buffer's capacity: it checks the capacity once per block, a
// block reads at most kKernelBlock + 3 bytes, no byte folds to more than 8 bytes (a two-byte
// sequence to at most 16), and each copy of an ASCII run stores a whole block of kKernelBlock
// bytes at most.
inline constexpr std::size_t kFoldSlack = 8 * (kKernelBlock + 3) + kKernelBlock;

// A fold of UTF-8 text into an output buffer, kept between calls so that it resumes where it
// stopped.
struct FoldRun
{
    const unsigned char* p;
    const unsigned char* end;
    // The end of the whole text, which end may stop short of: a capital's spelling reads the
    // character after it (transformer/TitleCase.h).
    const unsigned char* textEnd;
    // Where the current line began, in the input and in the output.
    const unsigned char* lineInput;
    std::size_t lineStart;
    char* out;
    std::size_t used;
    std::size_t capacity;
    // The spelling of every code point below U+0800.
    const Spelling* twoByteSpellings;
    // Written for every CR LF, lone CR or lone LF: lineEndLength bytes of lineEnd.
    char lineEnd[2];
    std::size_t lineEndLength;
};

enum class FoldStop
{
    End,
    // p is at a sequence that is not well-formed UTF-8.
    Invalid,
    // used passed capacity before a block.
    Full,
};

// Text kernels of one vector level. A CR that is the last byte of the text ends its line alone.
struct TextKernels
{
    FoldStop (*fold)(FoldRun& run);
    // The first line end or malformed sequence at or after p, or end.
    const unsigned char* (*skipValid)(const unsigned char* p, const unsigned char* end);
    // The first CR or LF at or after p, or end.
    const unsigned char* (*findLineEnd)(const unsigned char* p, const unsigned char* end);
    // The last CR or LF before end, or nullptr.
    const unsigned char* (*findLastLineEnd)(const unsigned char* begin, const unsigned char* end);
};

// The kernels of level, or of the widest level below it that this build has.
const TextKernels& textKernels(VectorLevel level);

} // namespace transformer
