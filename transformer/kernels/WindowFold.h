#pragma once

#include "transformer/kernels/TextKernels.h"

namespace transformer {

// The fold of the AVX-512 level (with VBMI2 and BMI2): 32 bytes at a time with no branch per
// character. The text of each window is classified in mask registers, the code points of its
// two- and three-byte sequences are computed side by side and their spellings gathered from a
// table, and the output is put together and compressed in one register. A window that holds
// anything else (a four-byte sequence, a lone CR, a malformed byte, a spelling longer than four
// bytes), plain ASCII stretches, short texts and the text's tail are handed to narrowerFold,
// which writes the same bytes.
// Built for x86-64 with GCC or Clang only.
FoldStop foldWindows(FoldRun& run, FoldStop (*narrowerFold)(FoldRun&));

// The skipValid kernel of the same level: plain ASCII 64 bytes at a time, well-formed two- and
// three-byte sequences 32 at a time; any other window goes to narrowerSkip.
const unsigned char* skipValidWindows(const unsigned char* p,
                                      const unsigned char* end,
                                      const unsigned char* (*narrowerSkip)(const unsigned char*,
                                                                           const unsigned char*));

} // namespace transformer
