#include "transformer/LineDecoder.h"

#include "transformer/Utf8.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace transformer {

namespace {

enum class Encoding
{
    Unmarked,
    Utf8,
    Utf16Le,
    Utf16Be,
    Utf32Le,
    Utf32Be,
};

struct ByteOrderMark
{
    std::string_view bytes;
    Encoding encoding;
};

// UTF-32 LE before UTF-16 LE: its mark begins with the other's.
constexpr ByteOrderMark kMarks[] = {
    {{"\xFF\xFE\x00\x00", 4}, Encoding::Utf32Le},
    {{"\x00\x00\xFE\xFF", 4}, Encoding::Utf32Be},
    {{"\xEF\xBB\xBF", 3}, Encoding::Utf8},
    {{"\xFF\xFE", 2}, Encoding::Utf16Le},
    {{"\xFE\xFF", 2}, Encoding::Utf16Be},
};

const ByteOrderMark* markOf(std::string_view start)
{
    for (const ByteOrderMark& mark : kMarks) {
        if (start.starts_with(mark.bytes))
            return &mark;
    }
    return nullptr;
}

// True when start, cut short by a pause in the input, may still grow into a longer mark.
bool mayGrowIntoMark(std::string_view start)
{
    for (const ByteOrderMark& mark : kMarks) {
        if (mark.bytes.size() > start.size() && mark.bytes.starts_with(start))
            return true;
    }
    return false;
}

// Finds line ends with memchr, which is fast on long stretches; the next CR and the next LF are
// remembered, so text with only one kind of line end is not searched again for the other.
class LineEndFinder
{
public:
    void reset(const char* end)
    {
        m_end = end;
        m_nextCr = nullptr;
        m_nextLf = nullptr;
    }

    // The first CR or LF in [p, end), or end.
    const char* find(const char* p)
    {
        if (m_nextCr < p)
            m_nextCr = search(p, '\r');
        if (m_nextLf < p)
            m_nextLf = search(p, '\n');
        return std::min(m_nextCr, m_nextLf);
    }

private:
    const char* search(const char* p, char c) const
    {
        const void* found = std::memchr(p, c, m_end - p);
        return found != nullptr ? static_cast<const char*>(found) : m_end;
    }

    const char* m_end = nullptr;
    const char* m_nextCr = nullptr;
    const char* m_nextLf = nullptr;
};

// Holds the input block by block and keeps the line-break state that spans blocks.
class Decoder
{
public:
    Decoder(ByteSource& source, TextSink& sink, ReadBuffer& buffer)
        : m_source(source)
        , m_sink(sink)
        , m_capacity(buffer.capacity())
        , m_buffer(buffer.data())
        , m_arrivesOverTime(source.arrivesOverTime())
    {}

    void run()
    {
        do
            refill();
        while (!m_eof && m_end < m_capacity && mayGrowIntoMark({m_buffer, m_end}));
        decode(takeByteOrderMark());
    }

    void runPiece(std::optional<std::string_view> lineGoesOnWith)
    {
        refill();
        decode(Encoding::Unmarked, lineGoesOnWith);
    }

private:
    void decode(Encoding encoding, std::optional<std::string_view> lineGoesOnWith = std::nullopt)
    {
        switch (encoding) {
        case Encoding::Unmarked:
        case Encoding::Utf8:
            // Under a UTF-8 mark a line that is not UTF-8 still takes the fallback: no byte lost.
            decodeBytes();
            break;
        case Encoding::Utf16Le:
            decodeUnits(2, false);
            break;
        case Encoding::Utf16Be:
            decodeUnits(2, true);
            break;
        case Encoding::Utf32Le:
            decodeUnits(4, false);
            break;
        case Encoding::Utf32Be:
            decodeUnits(4, true);
            break;
        }
        if (m_pendingCr)
            endLine(LineBreak::Cr);
        if (lineGoesOnWith)
            m_sink.lineGoesOn(*lineGoesOnWith);
        m_sink.finish(m_lineOpen && !lineGoesOnWith);
    }

    // Moves what is left to the front and reads until the buffer is full or the input ends, or,
    // from a source whose bytes arrive over time, until a read finds less than it asked: the lines
    // read so far are then decoded, and handed on before the next read waits for more.
    void refill()
    {
        if (m_paused)
            m_sink.inputPaused();
        m_paused = false;
        const std::size_t rest = m_end - m_begin;
        if (rest > 0 && m_begin > 0)
            std::memmove(m_buffer, m_buffer + m_begin, rest);
        m_begin = 0;
        m_end = rest;
        while (!m_eof && !m_paused && m_end < m_capacity) {
            const std::size_t asked = m_capacity - m_end;
            const std::size_t count = m_source.read(m_buffer + m_end, asked);
            m_eof = count == 0;
            m_paused = m_arrivesOverTime && count < asked;
            m_end += count;
        }
        m_lineEnds.reset(m_buffer + m_end);
    }

    Encoding takeByteOrderMark()
    {
        const ByteOrderMark* mark = markOf({m_buffer, m_end});
        if (mark == nullptr)
            return Encoding::Unmarked;
        m_begin = mark->bytes.size();
        return mark->encoding;
    }

    void endLine(LineBreak kind)
    {
        m_pendingCr = false;
        m_lineOpen = false;
        m_sink.lineBreak(kind);
    }

    void decodeBytes()
    {
        for (;;) {
            decodeCompleteLines();
            if (m_eof)
                break;
            refill();
        }
        segment(m_begin, m_end);
        m_begin = m_end;
    }

    // Decodes every line that ends in the buffer; a line that fills the whole buffer is decided
    // up to the buffer's end (less an unfinished UTF-8 sequence).
    void decodeCompleteLines()
    {
        const char* const data = m_buffer;
        while (m_begin < m_end) {
            if (m_pendingCr) {
                const bool lf = data[m_begin] == '\n';
                m_begin += lf ? 1 : 0;
                endLine(lf ? LineBreak::CrLf : LineBreak::Cr);
                continue;
            }
            const std::size_t stop = m_lineEnds.find(data + m_begin) - data;
            if (stop < m_end && takeWholeLines())
                continue;
            if (stop == m_end) {
                if (m_eof || m_begin > 0 || m_end < m_capacity)
                    return;
                const std::string_view block(data, m_end);
                const std::size_t cut = m_end - utf8::unfinishedTailLength(block);
                segment(0, cut);
                m_begin = cut;
                return;
            }
            segment(m_begin, stop);
            m_begin = stop + 1;
            if (data[stop] == '\n')
                endLine(LineBreak::Lf);
            else
                m_pendingCr = true;
        }
    }

    // Hands the sink every line that ends in the buffer at once, if it takes them so.
    bool takeWholeLines()
    {
        // A CR as the last byte read may be the first half of a CR LF.
        const std::size_t end = !m_eof && m_buffer[m_end - 1] == '\r' ? m_end - 1 : m_end;
        const std::size_t taken = m_sink.wholeLines({m_buffer + m_begin, end - m_begin});
        m_begin += taken;
        if (taken > 0)
            m_lineOpen = false;
        return taken > 0;
    }

    void segment(std::size_t from, std::size_t to)
    {
        if (from == to)
            return;
        m_lineOpen = true;
        const std::string_view text(m_buffer + from, to - from);
        if (!m_sink.tryUtf8(text))
            m_sink.eightBit(text);
    }

    void decodeUnits(std::size_t unitSize, bool bigEndian)
    {
        for (;;) {
            const unsigned char* data = reinterpret_cast<const unsigned char*>(m_buffer);
            while (m_end - m_begin >= unitSize) {
                const unsigned char* u = data + m_begin;
                char32_t unit;
                if (unitSize == 2)
                    unit = bigEndian ? (u[0] << 8 | u[1]) : (u[1] << 8 | u[0]);
                else
                    unit = bigEndian ? (char32_t(u[0]) << 24 | u[1] << 16 | u[2] << 8 | u[3])
                                     : (char32_t(u[3]) << 24 | u[2] << 16 | u[1] << 8 | u[0]);
                m_begin += unitSize;
                if (unitSize == 2)
                    utf16Unit(unit);
                else
                    character(unit > 0x10FFFF || (unit >= 0xD800 && unit < 0xE000)
                                  ? utf8::kReplacementCharacter
                                  : unit);
            }
            if (m_eof)
                break;
            refill();
        }
        if (m_highSurrogate != 0)
            character(utf8::kReplacementCharacter);
        m_highSurrogate = 0;
        if (m_begin < m_end)
            character(utf8::kReplacementCharacter);
        m_begin = m_end;
    }

    void utf16Unit(char32_t unit)
    {
        const bool isHigh = unit >= 0xD800 && unit < 0xDC00;
        const bool isLow = unit >= 0xDC00 && unit < 0xE000;
        if (m_highSurrogate != 0) {
            const char32_t high = m_highSurrogate;
            m_highSurrogate = 0;
            if (isLow) {
                character(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                return;
            }
            character(utf8::kReplacementCharacter);
        }
        if (isHigh)
            m_highSurrogate = unit;
        else
            character(isLow ? utf8::kReplacementCharacter : unit);
    }

    void character(char32_t c)
    {
        if (m_pendingCr)
            endLine(c == '\n' ? LineBreak::CrLf : LineBreak::Cr);
        else if (c == '\n')
            endLine(LineBreak::Lf);
        if (c == '\n')
            return;
        if (c == '\r') {
            m_pendingCr = true;
            return;
        }
        m_lineOpen = true;
        m_sink.codePoint(c);
    }

    ByteSource& m_source;
    TextSink& m_sink;
    const std::size_t m_capacity;
    char* const m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    const bool m_arrivesOverTime;
    bool m_eof = false;
    bool m_paused = false;
    bool m_pendingCr = false;
    bool m_lineOpen = false;
    char32_t m_highSurrogate = 0;
    LineEndFinder m_lineEnds;
};

} // namespace

ReadBuffer::ReadBuffer(std::size_t blockSize)
    : m_capacity(std::max<std::size_t>(blockSize, 4))
    , m_bytes(new char[m_capacity + kTextPadding])
{
    std::memset(m_bytes.get() + m_capacity, 0, kTextPadding);
}

void decodeLines(ByteSource& source, TextSink& sink, std::size_t blockSize)
{
    ReadBuffer buffer(blockSize);
    Decoder(source, sink, buffer).run();
}

std::optional<std::size_t> firstLineOfBytewiseText(std::string_view firstBytes)
{
    const ByteOrderMark* mark = markOf(firstBytes);
    if (mark == nullptr)
        return 0;
    if (mark->encoding != Encoding::Utf8)
        return std::nullopt;
    return mark->bytes.size();
}

void decodeLinePiece(ByteSource& source,
                     TextSink& sink,
                     ReadBuffer& buffer,
                     std::optional<std::string_view> lineGoesOnWith)
{
    Decoder(source, sink, buffer).runPiece(lineGoesOnWith);
}

} // namespace transformer
