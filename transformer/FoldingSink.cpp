#include "transformer/FoldingSink.h"

#include "transformer/CodePages.h"
#include "transformer/TitleCase.h"
#include "transformer/Utf8.h"

#include <algorithm>
#include <cstring>

namespace transformer {

FoldingSink::FoldingSink(ByteSink& out,
                         EightBitCodePage fallback,
                         std::size_t blockSize,
                         LineEnd lineEnd,
                         VectorLevel level,
                         const FoldOptions& options,
                         CharacterCounts* counts,
                         BlockSupply* supply)
    : m_out(out)
    , m_lineEnd{lineEnd == LineEnd::CrLf ? '\r' : '\n', '\n'}
    , m_lineEndLength(lineEnd == LineEnd::CrLf ? 2 : 1)
    , m_keepLineEnds(lineEnd == LineEnd::Keep)
    , m_kernels(textKernels(level))
    , m_capacity(std::max<std::size_t>(blockSize, 1))
    , m_supply(supply)
    , m_buffer(supply != nullptr ? supply->takeBlock() : nullptr)
    , m_fallback(fallback)
    , m_counts(counts)
{
    if (m_supply == nullptr) {
        for (std::unique_ptr<char[]>& buffer : m_buffers)
            buffer = std::make_unique_for_overwrite<char[]>(blockBytes(blockSize));
        m_buffer = m_buffers[0].get();
    }
    if (options != FoldOptions{})
        m_speller.emplace(options);
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        m_highBytes[byte - 0x80] = &foldEntry(eightBitCharacter(fallback, byte));
}

FoldingSink::~FoldingSink()
{
    m_out.wait();
}

// A capital that waits for the next character stays behind, to be written with what follows.
void FoldingSink::flush()
{
    FoldEntry capital{};
    if (m_titleCapital) {
        capital.length = static_cast<std::uint8_t>(m_used - *m_titleCapital);
        std::memcpy(capital.text, m_buffer + *m_titleCapital, capital.length);
        m_used = *m_titleCapital;
    }
    if (m_used > 0) {
        ++m_flushes;
        m_out.write(m_buffer, m_used);
        if (m_supply != nullptr)
            m_buffer = m_supply->takeBlock();
        else
            m_buffer = m_buffer == m_buffers[0].get() ? m_buffers[1].get() : m_buffers[0].get();
    }
    m_used = 0;
    if (m_titleCapital) {
        m_titleCapital = 0;
        put(capital);
    }
}

void FoldingSink::reserveEntry()
{
    if (m_used > m_capacity)
        flush();
}

void FoldingSink::put(const FoldEntry& entry)
{
    std::memcpy(m_buffer + m_used, entry.text, sizeof entry.text);
    m_used += entry.length;
}

// Folds while it validates, so a line is read once. Should the line turn out not to be UTF-8,
// its output is dropped again; the buffer is flushed in the middle of a line only once the
// rest of the line is known to be valid, so there is always something to drop it from.
bool FoldingSink::tryUtf8(std::string_view text)
{
    const auto begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto end = begin + text.size();
    if (m_speller) {
        // The text holds no line end, so the first stop is at the end or at a malformed byte.
        if (m_kernels.skipValid(begin, end) != end)
            return false;
        spellEach(text);
        return true;
    }
    settleTitleCapital(transformer::spelledSmallFirst(begin, end));
    FoldRun run = startRun(text);
    const unsigned char* validThrough = run.p;
    const std::size_t flushes = m_flushes;
    const std::size_t from = m_used;
    for (;;) {
        const FoldStop stop = m_kernels.fold(run);
        if (stop == FoldStop::Full && makeRoom(run, validThrough))
            continue;
        m_used = stop == FoldStop::End ? run.used : run.lineStart;
        if (stop != FoldStop::End)
            return false;
        noteTitleCapital(begin, end);
        // Only text whose spelling holds a "?" is read again to find whose it is.
        if (m_counts != nullptr &&
            (m_flushes != flushes || std::memchr(m_buffer + from, '?', m_used - from) != nullptr))
            countEach(text);
        return true;
    }
}

void FoldingSink::countEach(std::string_view utf8Text)
{
    auto p = reinterpret_cast<const unsigned char*>(utf8Text.data());
    const auto end = p + utf8Text.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const char32_t c = utf8::decodeMultiByte(p, end);
        count(c, foldEntry(c));
    }
}

// A line longer than the read buffer comes in parts: a capital that ends one waits for the next.
void FoldingSink::noteTitleCapital(const unsigned char* begin, const unsigned char* end)
{
    const unsigned char* last = end;
    while (last > begin && end - last < 4 && (*--last & 0xC0) == 0x80) {
    }
    if (last == end || *last < 0x80)
        return;
    const unsigned char* p = last;
    const char32_t c = utf8::decodeMultiByte(p, end);
    if (c == utf8::kInvalid || p != end)
        return;
    if (const FoldEntry& entry = foldEntry(c); entry.titleCases)
        m_titleCapital = m_used - entry.length;
}

void FoldingSink::settleTitleCapital(bool nextSpelledSmall)
{
    if (m_titleCapital && nextSpelledSmall)
        writeTitleCase(m_buffer + *m_titleCapital, m_used - *m_titleCapital);
    m_titleCapital.reset();
}

// The same fold over many lines at once: a line end costs no call of its own.
std::size_t FoldingSink::wholeLines(std::string_view text)
{
    // Counting, or each line's own end, takes lines one by one.
    if (m_speller || m_keepLineEnds || m_counts != nullptr)
        return 0;
    const auto begin = reinterpret_cast<const unsigned char*>(text.data());
    settleTitleCapital(transformer::spelledSmallFirst(begin, begin + text.size()));
    const unsigned char* last = m_kernels.findLastLineEnd(begin, begin + text.size());
    if (last == nullptr)
        return 0;
    FoldRun run = startRun({text.data(), std::size_t(last + 1 - begin)});
    const unsigned char* validThrough = run.p;
    for (;;) {
        const FoldStop stop = m_kernels.fold(run);
        if (stop == FoldStop::Full && makeRoom(run, validThrough))
            continue;
        if (stop == FoldStop::End)
            break;
        foldLineAsEightBit(run);
    }
    m_used = run.used;
    return run.end - begin;
}

FoldRun FoldingSink::startRun(std::string_view text)
{
    const auto p = reinterpret_cast<const unsigned char*>(text.data());
    return {p,
            p + text.size(),
            p + text.size(),
            p,
            m_used,
            m_buffer,
            m_used,
            m_capacity,
            kTwoByteSpellings,
            {m_lineEnd[0], m_lineEnd[1]},
            m_lineEndLength};
}

// Flushes a full buffer. Returns false, with run.p at the fault, when the current line has to be
// checked first and turns out not to be UTF-8.
bool FoldingSink::makeRoom(FoldRun& run, const unsigned char*& validThrough)
{
    if (run.lineStart < run.used && run.p >= validThrough) {
        validThrough = m_kernels.skipValid(run.p, run.end);
        if (validThrough != run.end && *validThrough != '\n' && *validThrough != '\r') {
            run.p = validThrough;
            return false;
        }
    }
    m_used = run.used;
    flush();
    run.out = m_buffer;
    run.used = 0;
    run.lineStart = 0;
    return true;
}

// Drops the current line's UTF-8 output, writes the line in the fallback code page instead and
// leaves run at the line's end.
void FoldingSink::foldLineAsEightBit(FoldRun& run)
{
    const unsigned char* lineEnd = m_kernels.findLineEnd(run.p, run.end);
    m_used = run.lineStart;
    eightBit({reinterpret_cast<const char*>(run.lineInput), std::size_t(lineEnd - run.lineInput)});
    run.out = m_buffer;
    run.used = m_used;
    run.lineStart = m_used;
    run.lineInput = lineEnd;
    run.p = lineEnd;
}

void FoldingSink::eightBit(std::string_view bytes)
{
    if (m_speller) {
        while (!bytes.empty()) {
            bytes.remove_prefix(putAsciiRun(bytes));
            if (bytes.empty())
                break;
            codePoint(eightBitCharacter(m_fallback, static_cast<unsigned char>(bytes.front())));
            bytes.remove_prefix(1);
        }
        return;
    }
    settleTitleCapital(!bytes.empty() && eightBitSpelledSmallFirst(bytes[0]));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        reserveEntry();
        if (byte < 0x80) {
            m_buffer[m_used++] = bytes[i];
            continue;
        }
        const FoldEntry& entry = *m_highBytes[byte - 0x80];
        if (m_counts != nullptr)
            count(eightBitCharacter(m_fallback, byte), entry);
        put(entry);
        if (entry.titleCases && i + 1 < bytes.size() && eightBitSpelledSmallFirst(bytes[i + 1]))
            writeTitleCase(m_buffer + m_used - entry.length, entry.length);
    }
}

bool FoldingSink::eightBitSpelledSmallFirst(char byte) const
{
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x80)
        return value >= 'a' && value <= 'z';
    return startsWithSmallLetter(*m_highBytes[value - 0x80]);
}

void FoldingSink::codePoint(char32_t character)
{
    const char32_t c = character <= kLastCodePoint ? character : utf8::kReplacementCharacter;
    const FoldEntry& entry = m_speller ? m_speller->spell(c) : foldEntry(c);
    if (m_counts != nullptr)
        count(c, entry);
    putSpelling(entry);
}

// A "?" that stands for another character, or a character kept as it is.
void FoldingSink::count(char32_t c, const FoldEntry& spelling)
{
    const bool questionMark = hadNoPlainForm(c, spelling);
    if (questionMark || (m_speller && m_speller->keptLast()))
        m_counts->add(c, questionMark);
}

void FoldingSink::spellEach(std::string_view utf8Text)
{
    auto p = reinterpret_cast<const unsigned char*>(utf8Text.data());
    const auto end = p + utf8Text.size();
    while (p < end) {
        p += putAsciiRun({reinterpret_cast<const char*>(p), std::size_t(end - p)});
        if (p < end)
            codePoint(utf8::decodeMultiByte(p, end));
    }
}

std::size_t FoldingSink::putAsciiRun(std::string_view text)
{
    const char* p = text.data();
    const char* const runEnd = utf8::skipAscii(p, p + text.size());
    if (p == runEnd)
        return 0;
    settleTitleCapital(isSmallLetter(static_cast<unsigned char>(*p)));
    m_speller->passedAscii();
    while (p < runEnd) {
        reserveEntry();
        const std::size_t count = std::min<std::size_t>(runEnd - p, m_capacity + 1 - m_used);
        // Runs are mostly short: copied 16 bytes at a time, into the block's slack and from the
        // padding after the text.
        for (std::size_t i = 0; i < count; i += kAsciiStep)
            std::memcpy(m_buffer + m_used + i, p + i, kAsciiStep);
        m_used += count;
        p += count;
    }
    return runEnd - text.data();
}

void FoldingSink::putSpelling(const FoldEntry& entry)
{
    // The capital before waits in the buffer for this character to tell its case.
    settleTitleCapital(startsWithSmallLetter(entry));
    reserveEntry();
    if (entry.titleCases)
        m_titleCapital = m_used;
    put(entry);
}

void FoldingSink::lineBreak(LineBreak kind)
{
    m_titleCapital.reset();
    // A line end is ASCII too: a mark that starts the next line belongs to no kept character.
    if (m_speller)
        m_speller->passedAscii();
    reserveEntry();
    if (m_keepLineEnds) {
        const char* const ends[] = {"\r\n", "\r", "\n"};
        const std::size_t length = kind == LineBreak::CrLf ? 2 : 1;
        std::memcpy(m_buffer + m_used, ends[static_cast<int>(kind)], length);
        m_used += length;
        return;
    }
    std::memcpy(m_buffer + m_used, m_lineEnd, sizeof m_lineEnd);
    m_used += m_lineEndLength;
}

void FoldingSink::inputPaused()
{
    flush();
}

void FoldingSink::lineGoesOn(std::string_view next)
{
    const auto begin = reinterpret_cast<const unsigned char*>(next.data());
    const auto end = begin + next.size();
    if (!m_speller || next.empty()) {
        settleTitleCapital(spelledSmallFirst(begin, end));
        return;
    }
    // Spelled as the next part will be: its first character as UTF-8 where it is well-formed,
    // else its first byte in the fallback code page.
    auto p = begin;
    char32_t c = *p < 0x80 ? *p : utf8::decodeMultiByte(p, end);
    if (c == utf8::kInvalid)
        c = eightBitCharacter(m_fallback, *begin);
    settleTitleCapital(m_speller->spellsSmallFirst(c));
}

void FoldingSink::finish(bool lastLineOpen)
{
    if (lastLineOpen && !m_keepLineEnds)
        lineBreak(LineBreak::CrLf);
    // Nothing follows a capital that still waits.
    m_titleCapital.reset();
    flush();
}

} // namespace transformer
