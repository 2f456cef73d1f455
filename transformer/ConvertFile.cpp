/*
 * Converts one input either as a regular file or as a stream. The code page is either the one
 * asked for or guessed from the text's start. A regular file may be converted in pieces; otherwise
 * a single FoldingSink fed by decodeLines writes through WriteBehind. SampledSource reads the
 * start ahead for the guess, then hands those same bytes out again before the rest. The report
 * names the page only when it was guessed.
 */
#include "transformer/ConvertFile.h"

#include "transformer/LineDecoder.h"
#include "transformer/parallel/PieceConversion.h"
#include "transformer/parallel/WriteBehind.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace transformer {

namespace {

// Hands on the start of a text that was read ahead to guess its code page, then the rest.
class SampledSource final : public ByteSource
{
public:
    explicit SampledSource(ByteSource& source)
        : m_source(source)
        , m_sample(kCodePageSampleSize, '\0')
    {
        // Fills the sample until it is full or the source ends. A source that arrives over time
        // also stops at its first short read, so a pipe is not waited on.
        std::size_t filled = 0;
        while (filled < m_sample.size()) {
            const std::size_t asked = m_sample.size() - filled;
            const std::size_t count = m_source.read(m_sample.data() + filled, asked);
            filled += count;
            if (count == 0 || (m_source.arrivesOverTime() && count < asked))
                break;
        }
        // A text shorter than the sample leaves a shorter sample.
        m_sample.resize(filled);
    }

    std::string_view sample() const { return m_sample; }

    std::size_t read(char* buffer, std::size_t size) override
    {
        // Once the whole sample has been handed out, reads go straight to the source.
        if (m_handed == m_sample.size())
            return m_source.read(buffer, size);
        // A read never mixes sample bytes with fresh bytes: the rest of the sample is handed out
        // first, however small.
        const std::size_t count = std::min(size, m_sample.size() - m_handed);
        std::memcpy(buffer, m_sample.data() + m_handed, count);
        m_handed += count;
        return count;
    }

    bool arrivesOverTime() const override { return m_source.arrivesOverTime(); }

private:
    ByteSource& m_source;
    std::string m_sample;
    std::size_t m_handed = 0;
};

void decodeInto(ByteSource& input,
                ByteSink& out,
                const ConversionOptions& options,
                ChosenCodePage page,
                ConversionReport& report)
{
    if (page.guessed)
        report.guessedPage = page.page;
    // A null counts pointer when counting is not asked for makes the sink skip counting.
    FoldingSink sink(out,
                     page.page,
                     kWriteBehindBlockSize,
                     options.lineEnd,
                     vectorLevel(),
                     options.fold,
                     options.countsCharacters() ? &report.characters : nullptr);
    decodeLines(input, sink);
}

// The page of a regular file, guessed from its start where that is asked for.
ChosenCodePage filePage(const InputFile& input, const SourceEncoding& source)
{
    if (source.mode != SourceEncoding::Mode::Detect)
        return chooseCodePage(source, {});
    std::string sample(kCodePageSampleSize, '\0');
    // The sample is read at offset 0; a file shorter than the sample gives a shorter sample.
    sample.resize(input.readAt(sample.data(), sample.size(), 0));
    return chooseCodePage(source, sample);
}

} // namespace

ConversionReport convertStream(ByteSource& input, ByteSink& out, const ConversionOptions& options)
{
    ConversionReport report;
    if (options.source.mode != SourceEncoding::Mode::Detect) {
        decodeInto(input, out, options, chooseCodePage(options.source, {}), report);
        return report;
    }
    SampledSource sampled(input);
    decodeInto(sampled, out, options, chooseCodePage(options.source, sampled.sample()), report);
    return report;
}

ConversionReport convertFile(InputFile& input, ByteSink& out, const ConversionOptions& options)
{
    ConversionReport report;
    // A negative regular size sends the input down the stream path.
    if (input.regularSize() >= 0) {
        const ChosenCodePage page = filePage(input, options.source);
        // When pieces are not used, the whole file goes through one sink instead. In the pieces
        // path decodeInto is not called, so the guessed page is recorded here.
        if (convertInPieces(input, out, page.page, options, report)) {
            if (page.guessed)
                report.guessedPage = page.page;
        } else {
            WriteBehind writer(out);
            decodeInto(input, writer, options, page, report);
            writer.finish();
        }
    } else {
        WriteBehind writer(out);
        // The stream's report replaces the empty one as a whole.
        report = convertStream(input, writer, options);
        writer.finish();
    }
    // Runs only after out has received everything that was read.
    input.checkUnchanged();
    return report;
}

} // namespace transformer
