#pragma once

#include "transformer/ByteSink.h"
#include "transformer/ByteSource.h"
#include "transformer/ConversionOptions.h"
#include "transformer/ConversionReport.h"
#include "transformer/io/InputFile.h"

namespace transformer {

// Converts a whole file into out: on several cores where the file gains from them, else on one,
// with its writes behind its reads. Throws a FileError when the file changed while it was read,
// after out has been given what was read. The report holds what options.report asks for.
ConversionReport convertFile(InputFile& input, ByteSink& out, const ConversionOptions& options);

// Converts a text read from input as it arrives into out, which writes behind (WriteBehind): a
// pipe's lines are written as soon as no more has come. To guess its code page, the text's start
// is read first (until kCodePageSampleSize bytes, the end or a pause).
ConversionReport convertStream(ByteSource& input, ByteSink& out, const ConversionOptions& options);

} // namespace transformer
