#include "transformer/kernels/TextKernels.h"

#include "transformer/FoldingTable.h"
#include "transformer/TitleCase.h"
#include "transformer/Utf8.h"
#include "transformer/kernels/WindowFold.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define QUILLSTRIP_HAVE_SSE2 1
#endif
// AVX2 code is compiled into its own functions only, so the program runs on any x86-64.
#if defined(__x86_64__) && defined(__GNUC__)
#define QUILLSTRIP_HAVE_AVX2 1
#endif

namespace transformer {

namespace {

// One bit per byte of a block, lowest bit first.
struct BlockBits
{
    std::uint64_t specials;  // 80 to FF, CR and LF
    std::uint64_t leads;     // C0 to FF
    std::uint64_t longLeads; // E0 to FF: two continuation bytes or more
    std::uint64_t fourLeads; // F0 to FF: three continuation bytes
};

// The bits of two neighbouring half blocks, the second starting at bit shift.
BlockBits joined(const BlockBits& low, const BlockBits& high, int shift)
{
    return {low.specials | high.specials << shift,
            low.leads | high.leads << shift,
            low.longLeads | high.longLeads << shift,
            low.fourLeads | high.fourLeads << shift};
}

// Eight bytes at p, the first one lowest, whatever the byte order of the machine.
std::uint64_t loadWord(const unsigned char* p)
{
    std::uint64_t word = 0;
    for (int i = 0; i < 8; ++i)
        word |= std::uint64_t{p[i]} << (8 * i);
    return word;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7F;
constexpr std::uint64_t kEachByte = 0x0101010101010101;

// Bit 7 of each byte of word, gathered into eight bits, first byte lowest.
std::uint64_t gatherHighBits(std::uint64_t word)
{
    return ((word & kHighBits) >> 7) * 0x0102040810204080 >> 56;
}

// Bit 7 set in each byte of word that equals byte, and only there (no carry between bytes).
std::uint64_t bytesEqual(std::uint64_t word, unsigned char byte)
{
    const std::uint64_t x = word ^ (kEachByte * byte);
    return ~(((x & kLowBits) + kLowBits) | x) & kHighBits;
}

std::uint64_t lineEndBytes(std::uint64_t word)
{
    return bytesEqual(word, '\n') | bytesEqual(word, '\r');
}

// Each block type reads kWidth bytes at p. The portable one works on eight bytes per word.
struct PortableBlock
{
    static constexpr std::size_t kWidth = 32;

    static std::uint64_t lineEnds(const unsigned char* p)
    {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < kWidth; i += 8)
            bits |= gatherHighBits(lineEndBytes(loadWord(p + i))) << i;
        return bits;
    }

    static BlockBits bits(const unsigned char* p)
    {
        BlockBits bits{};
        for (std::size_t i = 0; i < kWidth; i += 8) {
            const std::uint64_t word = loadWord(p + i);
            // Bit 7 of a byte meets its bits 6, 5 and 4 shifted up: C0, E0 and F0 and above.
            const std::uint64_t leads = word & word << 1;
            const std::uint64_t longLeads = leads & word << 2;
            bits.specials |= gatherHighBits(word | lineEndBytes(word)) << i;
            bits.leads |= gatherHighBits(leads) << i;
            bits.longLeads |= gatherHighBits(longLeads) << i;
            bits.fourLeads |= gatherHighBits(longLeads & word << 3) << i;
        }
        return bits;
    }
};

#ifdef QUILLSTRIP_HAVE_SSE2
// Bytes as signed numbers: 80 to FF are negative, so "at least C0" is "greater than -65 and
// negative", and the sign bit is what movemask collects.
struct Sse2Block
{
    static constexpr std::size_t kWidth = 32;

    static __m128i load(const unsigned char* p)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }

    static __m128i lineEndBytes(__m128i bytes)
    {
        return _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                            _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')));
    }

    static std::uint64_t atLeast(__m128i bytes, signed char least)
    {
        const __m128i above = _mm_cmpgt_epi8(bytes, _mm_set1_epi8(static_cast<char>(least - 1)));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(above, bytes)));
    }

    static std::uint64_t lineEnds(const unsigned char* p)
    {
        return static_cast<unsigned>(_mm_movemask_epi8(lineEndBytes(load(p)))) |
               std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(lineEndBytes(load(p + 16))))}
                   << 16;
    }

    static BlockBits halfBits(const unsigned char* p)
    {
        const __m128i bytes = load(p);
        return {static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(bytes, lineEndBytes(bytes)))),
                atLeast(bytes, -64),
                atLeast(bytes, -32),
                atLeast(bytes, -16)};
    }

    static BlockBits bits(const unsigned char* p)
    {
        // Most blocks of mostly-ASCII text have no byte above 7F: then line ends are all there is.
        if (_mm_movemask_epi8(_mm_or_si128(load(p), load(p + 16))) == 0)
            return {lineEnds(p), 0, 0, 0};
        return joined(halfBits(p), halfBits(p + 16), 16);
    }
};
#endif

#ifdef QUILLSTRIP_HAVE_AVX2
struct Avx2Block
{
    static constexpr std::size_t kWidth = 64;

    [[gnu::target("avx2")]] static __m256i load(const unsigned char* p)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }

    [[gnu::target("avx2")]] static __m256i lineEndBytes(__m256i bytes)
    {
        return _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n')),
                               _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\r')));
    }

    [[gnu::target("avx2")]] static std::uint64_t atLeast(__m256i bytes, signed char least)
    {
        const __m256i above =
            _mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(static_cast<char>(least - 1)));
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(above, bytes)));
    }

    [[gnu::target("avx2")]] static std::uint64_t lineEndsOfHalf(const unsigned char* p)
    {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(lineEndBytes(load(p))));
    }

    [[gnu::target("avx2")]] static std::uint64_t lineEnds(const unsigned char* p)
    {
        return lineEndsOfHalf(p) | lineEndsOfHalf(p + 32) << 32;
    }

    [[gnu::target("avx2")]] static BlockBits halfBits(const unsigned char* p)
    {
        const __m256i bytes = load(p);
        return {static_cast<std::uint32_t>(
                    _mm256_movemask_epi8(_mm256_or_si256(bytes, lineEndBytes(bytes)))),
                atLeast(bytes, -64),
                atLeast(bytes, -32),
                atLeast(bytes, -16)};
    }

    [[gnu::target("avx2")]] static BlockBits bits(const unsigned char* p)
    {
        // Most blocks of mostly-ASCII text have no byte above 7F: then line ends are all there is.
        if (_mm256_movemask_epi8(_mm256_or_si256(load(p), load(p + 32))) == 0)
            return {lineEnds(p), 0, 0, 0};
        return joined(halfBits(p), halfBits(p + 32), 32);
    }
};
#endif

// The bytes where a character other than plain ASCII begins: line ends, lead bytes, and
// continuation bytes that no lead byte before them in the block asks for. The continuation bytes
// a lead asks for are checked by decoding from the lead, which always comes first; so the
// characters between two of these bits are plain ASCII, and no loop runs over them.
std::uint64_t startsOf(const BlockBits& bits)
{
    const std::uint64_t asked = bits.leads << 1 | bits.longLeads << 2 | bits.fourLeads << 3;
    return bits.specials & (bits.leads | ~asked);
}

// The bits of the first count bytes of a block.
std::uint64_t firstBits(std::size_t count)
{
    return count < 64 ? (std::uint64_t{1} << count) - 1 : ~std::uint64_t{0};
}

bool isLineEnd(unsigned char byte)
{
    return byte == '\n' || byte == '\r';
}

// The code point of a two-byte sequence at p, or 0 when p does not start one (0 is never the
// code point of a two-byte sequence). Accented Latin letters are two bytes long: the common case.
char32_t twoByteCodePoint(const unsigned char* p, const unsigned char* end)
{
    const unsigned lead = p[0] - 0xC2u;
    const unsigned second = p[1] ^ 0x80u;
    // One unsigned compare per byte: leads C2..DF, continuation bytes 80..BF.
    if (lead < 0xE0u - 0xC2u && second < 0x40u && end - p >= 2)
        return (char32_t(p[0] & 0x1F) << 6) | second;
    return 0;
}

// The code point of a three-byte sequence at p led by E1 to EC or EE to EF, whose second byte
// may be any continuation byte, or 0 when p does not start one (none of its code points is 0).
// The letters of Latin Extended Additional and most signs outside Latin-1 are of this kind.
char32_t threeByteCodePoint(const unsigned char* p, const unsigned char* end)
{
    const unsigned lead = p[0] - 0xE1u;
    const unsigned second = p[1] ^ 0x80u;
    const unsigned third = p[2] ^ 0x80u;
    if (lead < 0xF0u - 0xE1u && lead != 0xEDu - 0xE1u && (second | third) < 0x40u && end - p >= 3)
        return char32_t(p[0] & 0x0F) << 12 | second << 6 | third;
    return 0;
}

// Copies an ASCII run shorter than a block as one whole block, so that no branch depends on its
// length (runs of every length come mixed); what is copied past the run is overwritten by the
// next write.
template <class Block> void copyRun(const unsigned char* from, char* to)
{
    std::memcpy(to, from, Block::kWidth);
}

template <class Block> FoldStop fold(FoldRun& run)
{
    // Locals, not run's members: stores through out may alias them and keep them in memory.
    const unsigned char* p = run.p;
    const unsigned char* const end = run.end;
    const unsigned char* const textEnd = run.textEnd;
    const unsigned char* lineInput = run.lineInput;
    std::size_t lineStart = run.lineStart;
    char* const out = run.out;
    std::size_t used = run.used;
    const std::size_t capacity = run.capacity;
    const Spelling* const twoByteSpellings = run.twoByteSpellings;
    char lineEnd[2];
    std::memcpy(lineEnd, run.lineEnd, 2);
    const std::size_t lineEndLength = run.lineEndLength;
    FoldStop stop = FoldStop::End;
    while (p < end) {
        if (used > capacity) {
            stop = FoldStop::Full;
            break;
        }
        const std::size_t count = std::min<std::size_t>(end - p, Block::kWidth);
        std::uint64_t starts = startsOf(Block::bits(p)) & firstBits(count);
        std::size_t done = 0;
        while (starts != 0) {
            const std::size_t next = std::countr_zero(starts);
            starts &= starts - 1;
            copyRun<Block>(p + done, out + used);
            used += next - done;
            const unsigned char* q = p + next;
            if (const char32_t c = twoByteCodePoint(q, end); c != 0) {
                const Spelling& spelling = twoByteSpellings[c];
                std::memcpy(out + used, &spelling, sizeof(Spelling));
                if (spelling.titleCases) [[unlikely]]
                    titleCaseBefore(out + used, spelling.length, q + 2, textEnd);
                used += spelling.length;
                done = next + 2;
                continue;
            }
            if (isLineEnd(*q)) {
                const bool crLf = *q == '\r' && q + 1 < end && q[1] == '\n';
                starts &= ~(std::uint64_t{crLf} << next << 1);
                std::memcpy(out + used, lineEnd, 2);
                used += lineEndLength;
                done = next + 1 + crLf;
                lineInput = p + done;
                lineStart = used;
                continue;
            }
            if (const char32_t c = threeByteCodePoint(q, end); c != 0) {
                const FoldEntry& entry = foldEntry(c);
                std::memcpy(out + used, entry.text, sizeof entry.text);
                if (entry.titleCases) [[unlikely]]
                    titleCaseBefore(out + used, entry.length, q + 3, textEnd);
                used += entry.length;
                done = next + 3;
                continue;
            }
            // Four-byte sequences, three-byte ones led by E0 or ED, and malformed bytes.
            const char32_t other = utf8::decodeMultiByte(q, end);
            if (other == utf8::kInvalid) {
                p = q;
                stop = FoldStop::Invalid;
                break;
            }
            const FoldEntry& entry = foldEntry(other);
            std::memcpy(out + used, entry.text, sizeof entry.text);
            if (entry.titleCases) [[unlikely]]
                titleCaseBefore(out + used, entry.length, q, textEnd);
            used += entry.length;
            done = q - p;
        }
        if (stop == FoldStop::Invalid)
            break;
        if (done < count) {
            copyRun<Block>(p + done, out + used);
            used += count - done;
            done = count;
        }
        p += done;
    }
    run.p = p;
    run.lineInput = lineInput;
    run.lineStart = lineStart;
    run.used = used;
    return stop;
}

template <class Block>
const unsigned char* skipValid(const unsigned char* p, const unsigned char* end)
{
    while (p < end) {
        const std::size_t count = std::min<std::size_t>(end - p, Block::kWidth);
        std::uint64_t starts = startsOf(Block::bits(p)) & firstBits(count);
        std::size_t done = count;
        while (starts != 0) {
            const unsigned char* q = p + std::countr_zero(starts);
            starts &= starts - 1;
            if (isLineEnd(*q) || utf8::decodeMultiByte(q, end) == utf8::kInvalid)
                return q;
            done = std::max<std::size_t>(count, q - p);
        }
        p += done;
    }
    return end;
}

template <class Block>
const unsigned char* findLineEnd(const unsigned char* p, const unsigned char* end)
{
    for (; p < end; p += Block::kWidth) {
        const std::uint64_t bits = Block::lineEnds(p);
        if (bits != 0) {
            const std::size_t at = std::countr_zero(bits);
            return at < std::size_t(end - p) ? p + at : end;
        }
    }
    return end;
}

template <class Block>
const unsigned char* findLastLineEnd(const unsigned char* begin, const unsigned char* end)
{
    const unsigned char* p = end;
    while (std::size_t(p - begin) >= Block::kWidth) {
        p -= Block::kWidth;
        if (const std::uint64_t bits = Block::lineEnds(p); bits != 0)
            return p + 63 - std::countl_zero(bits);
    }
    // Fewer than kWidth bytes are left at the front: read them from begin and drop the rest.
    const std::uint64_t front = Block::lineEnds(begin) & firstBits(p - begin);
    return front != 0 ? begin + 63 - std::countl_zero(front) : nullptr;
}

template <class Block>
constexpr TextKernels kernelsOf = {
    &fold<Block>, &skipValid<Block>, &findLineEnd<Block>, &findLastLineEnd<Block>};

#ifdef QUILLSTRIP_HAVE_AVX2
// Each kernel is compiled again for AVX2 with everything it calls inlined into it, so that no
// function shared with the other levels is ever compiled with AVX2 instructions.
[[gnu::target("avx2"), gnu::flatten]] FoldStop foldAvx2(FoldRun& run)
{
    return fold<Avx2Block>(run);
}

[[gnu::target("avx2"), gnu::flatten]] const unsigned char* skipValidAvx2(const unsigned char* p,
                                                                         const unsigned char* end)
{
    return skipValid<Avx2Block>(p, end);
}

[[gnu::target("avx2"), gnu::flatten]] const unsigned char* findLineEndAvx2(const unsigned char* p,
                                                                           const unsigned char* end)
{
    return findLineEnd<Avx2Block>(p, end);
}

[[gnu::target("avx2"), gnu::flatten]] const unsigned char*
findLastLineEndAvx2(const unsigned char* begin, const unsigned char* end)
{
    return findLastLineEnd<Avx2Block>(begin, end);
}

constexpr TextKernels kAvx2Kernels = {
    &foldAvx2, &skipValidAvx2, &findLineEndAvx2, &findLastLineEndAvx2};

FoldStop foldAvx512(FoldRun& run)
{
    return foldWindows(run, &foldAvx2);
}

const unsigned char* skipValidAvx512(const unsigned char* p, const unsigned char* end)
{
    return skipValidWindows(p, end, &skipValidAvx2);
}

// Line ends are found as fast with AVX2: those searches stay as they are.
constexpr TextKernels kAvx512Kernels = {
    &foldAvx512, &skipValidAvx512, &findLineEndAvx2, &findLastLineEndAvx2};

static_assert(kKernelBlock >= Avx2Block::kWidth);
#endif

} // namespace

const TextKernels& textKernels(VectorLevel level)
{
#ifdef QUILLSTRIP_HAVE_AVX2
    if (level == VectorLevel::Avx512)
        return kAvx512Kernels;
    if (level == VectorLevel::Avx2)
        return kAvx2Kernels;
#endif
#ifdef QUILLSTRIP_HAVE_SSE2
    if (level != VectorLevel::Portable)
        return kernelsOf<Sse2Block>;
#endif
    return kernelsOf<PortableBlock>;
}

} // namespace transformer
