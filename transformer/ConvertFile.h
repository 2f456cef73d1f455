#pragma once

#include "transformer/ByteSink.h"
#include "transformer/FoldingSink.h"
#include "transformer/TextDecoding.h"
#include "transformer/io/InputFile.h"

namespace transformer {

// Converts a whole file into out: on several cores where the file gains from them, else on one,
// with its writes behind its reads. Throws a FileError when the file changed while it was read,
// after out has been given what was read.
void convertFile(InputFile& input, ByteSink& out, EightBitCodePage fallback, LineEnd lineEnd);

} // namespace transformer
