#include "transformer/ConvertFile.h"

#include "transformer/LineDecoder.h"
#include "transformer/parallel/PieceConversion.h"
#include "transformer/parallel/WriteBehind.h"

namespace transformer {

void convertFile(InputFile& input, ByteSink& out, EightBitCodePage fallback, LineEnd lineEnd)
{
    if (!convertInPieces(input, out, fallback, lineEnd)) {
        WriteBehind writer(out);
        FoldingSink sink(writer, fallback, kWriteBehindBlockSize, lineEnd);
        decodeLines(input, sink);
        writer.finish();
    }
    input.checkUnchanged();
}

} // namespace transformer
