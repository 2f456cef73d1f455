#pragma once

#include "transformer/ByteSink.h"
#include "transformer/ConversionOptions.h"
#include "transformer/ConversionReport.h"
#include "transformer/TextDecoding.h"
#include "transformer/io/InputFile.h"

namespace transformer {

// Converts a large regular file on several cores: each thread takes the next piece of whole lines,
// folds it, and writes it once every piece before it is written, so the output is byte for byte
// what FoldingSink and decodeLines give on one thread. Returns false, having read and written
// nothing, for a file that gains nothing from it (a pipe, a small file, UTF-16 or UTF-32 text,
// a process held to one thread); the caller then converts it on one thread. Characters are
// counted into report when options ask for it.
bool convertInPieces(const InputFile& input,
                     ByteSink& out,
                     EightBitCodePage fallback,
                     const ConversionOptions& options,
                     ConversionReport& report);

} // namespace transformer
