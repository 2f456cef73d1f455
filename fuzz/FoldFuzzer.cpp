// libFuzzer target over the decoder and the folding: whatever the bytes, and whatever the block
// sizes, decoding gives valid UTF-8, folding gives ASCII lines each ended by CR LF, the number of
// lines does not depend on the block sizes or the options, every vector level folds byte for byte
// alike, also over a text long enough for the widest level's window fold, and a language and a
// script mode give ASCII lines too, or valid UTF-8 where other scripts are kept.
#include "transformer/ByteSink.h"
#include "transformer/FoldOptions.h"
#include "transformer/Folding.h"
#include "transformer/FoldingSink.h"
#include "transformer/LineDecoder.h"
#include "transformer/MemorySource.h"
#include "transformer/TextDecoding.h"
#include "transformer/Utf8.h"
#include "transformer/kernels/VectorLevel.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

class StringSink : public transformer::ByteSink
{
public:
    void write(const char* data, std::size_t size) override { text.append(data, size); }

    std::string text;
};

std::size_t checkAsciiLines(const std::string& output)
{
    std::size_t lines = 0;
    for (std::size_t i = 0; i < output.size(); ++i) {
        const auto byte = static_cast<unsigned char>(output[i]);
        if (byte >= 0x80)
            std::abort();
        if (byte == '\r' && (i + 1 == output.size() || output[i + 1] != '\n'))
            std::abort();
        if (byte == '\n') {
            if (i == 0 || output[i - 1] != '\r')
                std::abort();
            ++lines;
        }
    }
    if (!output.empty() && !output.ends_with("\r\n"))
        std::abort();
    return lines;
}

// Folds input at every vector level, aborting unless each writes the portable level's bytes as
// ASCII lines; returns the number of lines.
std::size_t foldAtEveryLevel(std::string_view input,
                             transformer::EightBitCodePage page,
                             std::size_t readBlock,
                             std::size_t writeBlock)
{
    std::string portable;
    for (int level = 0; level <= static_cast<int>(transformer::processorVectorLevel()); ++level) {
        transformer::MemorySource source(input);
        StringSink out;
        {
            transformer::FoldingSink sink(out,
                                          page,
                                          writeBlock,
                                          transformer::LineEnd::CrLf,
                                          static_cast<transformer::VectorLevel>(level));
            transformer::decodeLines(source, sink, readBlock);
        }
        if (level == 0)
            portable = out.text;
        else if (out.text != portable)
            std::abort();
    }
    return checkAsciiLines(portable);
}

// Folds input under options other than the default, aborting unless the output is ASCII lines
// (valid UTF-8 lines ended by CR LF where other scripts are kept); returns the number of lines.
std::size_t foldWithOptions(std::string_view input,
                            transformer::EightBitCodePage page,
                            std::size_t readBlock,
                            std::size_t writeBlock,
                            std::uint8_t choice)
{
    const transformer::FoldOptions options{static_cast<transformer::Language>(choice % 8),
                                           static_cast<transformer::ScriptMode>(choice / 8 % 3)};
    transformer::MemorySource source(input);
    StringSink out;
    {
        transformer::FoldingSink sink(
            out, page, writeBlock, transformer::LineEnd::CrLf, transformer::vectorLevel(), options);
        transformer::decodeLines(source, sink, readBlock);
    }
    if (options.scripts != transformer::ScriptMode::Keep)
        return checkAsciiLines(out.text);
    std::string ascii = out.text;
    for (char& byte : ascii) {
        if (static_cast<unsigned char>(byte) >= 0x80)
            byte = '?';
    }
    if (!transformer::utf8::isValid(out.text))
        std::abort();
    return checkAsciiLines(ascii);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const auto page =
        static_cast<transformer::EightBitCodePage>(data[0] % transformer::kEightBitCodePageCount);
    const std::size_t readBlock = 4 + data[0] % 61;
    const std::size_t writeBlock = 1 + data[1] % 47;
    const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);

    const std::string decoded = transformer::decodeToUtf8(input, page);
    if (!transformer::utf8::isValid(decoded))
        std::abort();

    const std::string folded = transformer::foldText(input, page);
    const std::size_t lines = checkAsciiLines(folded);

    if (foldAtEveryLevel(input, page, readBlock, writeBlock) != lines)
        std::abort();
    if (foldWithOptions(input, page, readBlock, writeBlock, data[1] ^ data[0]) != lines)
        std::abort();
    // The widest level folds whole windows only in texts of some 16 KB or more: the input again
    // and again, in blocks of the program's own size.
    if (input.empty())
        return 0;
    std::string repeated(input);
    while (repeated.size() < 20 * 1024)
        repeated += input;
    foldAtEveryLevel(repeated, page, transformer::kReadBlockSize, writeBlock * 97);
    return 0;
}
