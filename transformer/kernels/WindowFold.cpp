#include "transformer/kernels/WindowFold.h"

#include "transformer/FoldingTable.h"
#include "transformer/TitleCase.h"

#include <bit>
#include <cstdint>
#include <immintrin.h>

// GCC 12 takes the undefined first operand inside some AVX-512 intrinsics for an uninitialised
// variable (its bug 105593).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace transformer {

namespace {

// Texts shorter than this are folded by the narrower fold alone.
constexpr std::size_t kLeastForWindows = 16 * 1024;
constexpr std::size_t kWindow = 32;
// A window reads the 64 bytes of a block to tell whether it is plain ASCII, and the two bytes
// after it: the rest of a sequence that starts in it.
constexpr std::size_t kWindowReach = 64 + 2;

// The byte indexes of a permutation of one or two 64-byte registers.
struct BytePermutation
{
    alignas(64) unsigned char bytes[64];
};

// Output slot 2i of a window is the first byte written for input byte i, slot 2i + 1 a second
// one: these pick byte i of the first slots' register and of the second slots' in turn.
constexpr BytePermutation kInterleaving = [] {
    BytePermutation interleaving{};
    for (unsigned i = 0; i < kWindow; ++i) {
        interleaving.bytes[2 * i] = static_cast<unsigned char>(i);
        interleaving.bytes[2 * i + 1] = static_cast<unsigned char>(64 + i);
    }
    return interleaving;
}();

// Byte k of each 32-bit lane goes to byte 16k + lane: the first spelling bytes of the window's
// sequences in the lowest 16 bytes, then the second, the third and the fourth.
constexpr BytePermutation kByteGroups = [] {
    BytePermutation groups{};
    for (unsigned i = 0; i < 64; ++i)
        groups.bytes[i] = static_cast<unsigned char>(4 * (i % 16) + i / 16);
    return groups;
}();

// Where text handed to the narrower fold may end, at or just after at: past the rest of a
// sequence that starts before it, and never between the CR and the LF of a CR LF.
const unsigned char* boundaryFrom(const unsigned char* at, const unsigned char* end)
{
    const unsigned char* stop = at;
    while (stop < end && stop < at + 3 && (*stop & 0xC0) == 0x80)
        ++stop;
    if (stop < end && stop[-1] == '\r' && *stop == '\n')
        ++stop;
    return stop;
}

#define QUILLSTRIP_WINDOW_TARGET                                                                   \
    "avx2,avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt"

// The bytes above 7F, the CRs and the LFs of the 64 bytes at a window's start: the plain ASCII
// test, the window and the validity scan all read them.
struct BlockMasks
{
    std::uint64_t high;
    std::uint64_t cr;
    std::uint64_t lf;
};

[[gnu::target(QUILLSTRIP_WINDOW_TARGET), gnu::always_inline]] inline BlockMasks
masksOf(__m512i block)
{
    return {_mm512_movepi8_mask(block),
            _mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8('\r')),
            _mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8('\n'))};
}

// Folds the 64 or the 32 bytes at p when they are plain ASCII without a CR, the most common text
// by far: in CR LF output a CR goes before each LF. Returns how many bytes it folded: none, and
// nothing written, when the first 32 are anything else.
[[gnu::target(QUILLSTRIP_WINDOW_TARGET)]] std::size_t foldPlain(const unsigned char* p,
                                                                const BlockMasks& masks,
                                                                char* out,
                                                                std::size_t& used,
                                                                const unsigned char*& lineInput,
                                                                std::size_t& lineStart,
                                                                bool crLfEnds)
{
    const std::uint64_t notPlain = masks.high | masks.cr;
    const int halves = static_cast<std::uint32_t>(notPlain) != 0 ? 0
                       : (notPlain >> 32) != 0                   ? 1
                                                                 : 2;
    if (halves == 0)
        return 0;
    const std::uint64_t lf = masks.lf & (~std::uint64_t{0} >> (64 - 32 * halves));
    const std::size_t start = used;
    for (int half = 0; half < halves; ++half) {
        // Slot 2i of the half is a CR before byte i, present only before an LF; slot 2i + 1 is
        // byte i itself. Expanding the bytes into the slots present leaves the CRs in between.
        const std::uint32_t crs = crLfEnds ? static_cast<std::uint32_t>(lf >> (32 * half)) : 0;
        const std::uint64_t present = _pdep_u64(crs, 0x5555555555555555) | 0xAAAAAAAAAAAAAAAA;
        const std::uint64_t bytesAt = _pext_u64(0xAAAAAAAAAAAAAAAA, present);
        const __m512i bytes = _mm512_castsi256_si512(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * half)));
        _mm512_storeu_si512(out + used,
                            _mm512_mask_expand_epi8(_mm512_set1_epi8('\r'), bytesAt, bytes));
        used += 32 + std::popcount(crs);
    }
    // The last line end, chosen without a branch: about half of the blocks hold one.
    const int last = 63 - std::countl_zero(lf | 1u);
    const std::uint64_t upToLast = ~std::uint64_t{0} >> (63 - last);
    const std::size_t startAfterLast =
        start + last + 1 + (crLfEnds ? std::popcount(lf & upToLast) : 0);
    lineInput = lf != 0 ? p + last + 1 : lineInput;
    lineStart = lf != 0 ? startAfterLast : lineStart;
    return 32 * halves;
}

// The sequences of the window at the start of block: the bytes that lead a two- or three-byte
// sequence which any continuation bytes complete (C2 to DF, and E1 to EF but ED), those of them
// that lead three, and the continuation bytes that leads at the window's end ask of the two bytes
// after it (bits 0 and 1). Well formed: every other byte above 7F is a continuation byte that a
// lead asks for (carried: those the window before asked for), and every one asked for is there.
struct Sequences
{
    std::uint32_t leads;
    std::uint32_t leads3;
    std::uint32_t askedAfter;
    bool wellFormed;
};

[[gnu::target(QUILLSTRIP_WINDOW_TARGET), gnu::always_inline]] inline Sequences
sequencesOf(__m512i block, std::uint32_t high, std::uint32_t carried)
{
    const __m256i v = _mm512_castsi512_si256(block);
    // Of the window's bytes and of the 32 after it.
    const std::uint64_t continuations =
        _mm512_cmplt_epi8_mask(block, _mm512_set1_epi8(static_cast<char>(0xC0)));
    const std::uint32_t leads2 = _mm256_cmplt_epu8_mask(
        _mm256_sub_epi8(v, _mm256_set1_epi8(static_cast<char>(0xC2))), _mm256_set1_epi8(0x1E));
    const std::uint32_t leads3 =
        _mm256_cmplt_epu8_mask(_mm256_sub_epi8(v, _mm256_set1_epi8(static_cast<char>(0xE1))),
                               _mm256_set1_epi8(0x0F)) &
        ~_mm256_cmpeq_epi8_mask(v, _mm256_set1_epi8(static_cast<char>(0xED)));
    const std::uint32_t leads = leads2 | leads3;
    const std::uint64_t asked = std::uint64_t{leads} << 1 | std::uint64_t{leads3} << 2 | carried;
    const auto inWindow = static_cast<std::uint32_t>(continuations);
    const auto askedAfter = static_cast<std::uint32_t>(asked >> 32);
    const bool wellFormed =
        ((high & ~(leads | inWindow)) | (inWindow ^ static_cast<std::uint32_t>(asked)) |
         (askedAfter & ~static_cast<std::uint32_t>(continuations >> 32))) == 0;
    return {leads, leads3, askedAfter, wellFormed};
}

// A window's sequences spelled where its output slots take them: a lead's two slots hold its first
// two spelling bytes, and the slots of the sequence's first continuation byte the third and fourth;
// the other first slots hold the window's bytes. The bits tell which leads have a first, second,
// third and fourth spelling byte.
struct Spelled
{
    __m256i firstSlots;
    __m256i secondSlots;
    std::uint32_t first;
    std::uint32_t second;
    std::uint32_t third;
    std::uint32_t fourth;
    // The lanes (leads in order) of capitals whose case the next character decides.
    std::uint32_t titleCases;
};

// Spells the window's sequences; false where one has no spelling that the window can hold.
[[gnu::target(QUILLSTRIP_WINDOW_TARGET), gnu::always_inline]] inline bool
spell(__m256i v,
      __m256i next,
      __m256i afterNext,
      std::uint32_t leads,
      std::uint32_t leads3,
      const std::uint32_t* table,
      Spelled& spelled)
{
    // The code point of every sequence, in 16-bit lanes.
    const __m512i b0 = _mm512_cvtepu8_epi16(v);
    const __m512i b1 = _mm512_and_si512(_mm512_cvtepu8_epi16(next), _mm512_set1_epi16(0x3F));
    const __m512i b2 = _mm512_and_si512(_mm512_cvtepu8_epi16(afterNext), _mm512_set1_epi16(0x3F));
    const __m512i twoByte =
        _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(b0, _mm512_set1_epi16(0x1F)), 6), b1);
    const __m512i threeByte = _mm512_or_si512(
        _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(b0, _mm512_set1_epi16(0x0F)), 12),
                        _mm512_slli_epi16(b1, 6)),
        b2);
    const __m512i codePoints =
        _mm512_maskz_compress_epi16(leads, _mm512_mask_blend_epi16(leads3, twoByte, threeByte));
    // At most 16 leads fit in a window: each has a continuation byte after it.
    const __mmask16 lanes = static_cast<__mmask16>((1u << std::popcount(leads)) - 1);
    const __m512i index =
        _mm512_min_epu32(_mm512_cvtepu16_epi32(_mm512_castsi512_si256(codePoints)),
                         _mm512_set1_epi32(kWindowTableLimit));
    const __m512i forms =
        _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), lanes, index, table, 4);
    const __mmask16 titleCases =
        _mm512_test_epi32_mask(forms, _mm512_set1_epi32(static_cast<int>(kTitleCaseForm)));
    const __m512i spellings =
        _mm512_and_si512(forms, _mm512_set1_epi32(static_cast<int>(~kTitleCaseForm)));
    // Lanes past the leads gathered nothing, so their bytes are zero like absent spelling bytes.
    const __m512i grouped =
        _mm512_permutexvar_epi8(_mm512_load_si512(kByteGroups.bytes), spellings);
    const std::uint64_t present = _mm512_test_epi8_mask(grouped, grouped);
    spelled.first = _pdep_u32(static_cast<std::uint16_t>(present), leads);
    spelled.second = _pdep_u32(static_cast<std::uint16_t>(present >> 16), leads);
    spelled.third = _pdep_u32(static_cast<std::uint16_t>(present >> 32), leads);
    spelled.fourth = _pdep_u32(static_cast<std::uint16_t>(present >> 48), leads);
    spelled.titleCases = titleCases;
    // A third (or fourth) spelling byte of a lead that ends the window would fall outside it.
    if ((_mm512_movepi8_mask(grouped) | (spelled.third >> 31)) != 0)
        return false;
    const __m256i spelled0 = _mm512_castsi512_si256(grouped);
    const __m256i spelled1 = _mm256_castsi128_si256(_mm512_extracti32x4_epi32(grouped, 1));
    const __m256i spelled2 = _mm256_castsi128_si256(_mm512_extracti32x4_epi32(grouped, 2));
    const __m256i spelled3 = _mm256_castsi128_si256(_mm512_extracti32x4_epi32(grouped, 3));
    spelled.firstSlots =
        _mm256_mask_expand_epi8(_mm256_mask_expand_epi8(v, leads, spelled0), leads << 1, spelled2);
    spelled.secondSlots =
        _mm256_mask_expand_epi8(_mm256_maskz_expand_epi8(leads, spelled1), leads << 1, spelled3);
    return true;
}

// Writes in title case the capitals among a window's leads whose next character is spelled small
// first, once the window's output is stored at out: the slots of the bytes before a lead tell
// where its spelling starts.
[[gnu::target(QUILLSTRIP_WINDOW_TARGET)]] void titleCaseWindow(const unsigned char* window,
                                                               std::uint32_t titleCases,
                                                               std::uint32_t leads3,
                                                               std::uint64_t kept,
                                                               char* out,
                                                               const unsigned char* textEnd)
{
    for (; titleCases != 0; titleCases &= titleCases - 1) {
        const int lead = std::countr_zero(titleCases);
        const int length = (leads3 >> lead & 1) != 0 ? 3 : 2;
        const std::size_t start = std::popcount(kept & ((std::uint64_t{1} << 2 * lead) - 1));
        const std::size_t spelled =
            std::popcount(kept >> 2 * lead & ((std::uint64_t{1} << 2 * length) - 1));
        titleCaseBefore(out + start, spelled, window + lead + length, textEnd);
    }
}

} // namespace

[[gnu::target(QUILLSTRIP_WINDOW_TARGET)]] FoldStop foldWindows(FoldRun& run,
                                                               FoldStop (*narrowerFold)(FoldRun&))
{
    if (std::size_t(run.end - run.p) < kLeastForWindows)
        return narrowerFold(run);
    const std::uint32_t* const table = kWindowForms;
    const unsigned char* p = run.p;
    const unsigned char* const end = run.end;
    const unsigned char* lineInput = run.lineInput;
    std::size_t lineStart = run.lineStart;
    char* const out = run.out;
    std::size_t used = run.used;
    const std::size_t capacity = run.capacity;
    const bool crLfEnds = run.lineEndLength == 2;

    // Folds [p, to) with the narrower fold, which writes the same bytes.
    const auto foldNarrower = [&](const unsigned char* to) {
        FoldRun part = run;
        part.p = p;
        part.end = to;
        part.lineInput = lineInput;
        part.lineStart = lineStart;
        part.used = used;
        const FoldStop stop = narrowerFold(part);
        p = part.p;
        lineInput = part.lineInput;
        lineStart = part.lineStart;
        used = part.used;
        return stop;
    };

    const __m512i interleave = _mm512_load_si512(kInterleaving.bytes);

    // The continuation bytes at the start of the window that the window before folded with their
    // lead (bits 0 and 1). Windows start every 32 bytes, whatever their bytes, so that the next
    // window's loads need not wait for this one's masks.
    std::uint32_t carried = 0;
    FoldStop stop = FoldStop::End;
    for (;;) {
        if (carried != 0 && (used > capacity || std::size_t(end - p) < kWindowReach)) {
            p += std::popcount(carried);
            carried = 0;
        }
        if (used > capacity) {
            stop = FoldStop::Full;
            break;
        }
        if (std::size_t(end - p) < kWindowReach) {
            stop = foldNarrower(end);
            break;
        }
        const __m512i block = _mm512_loadu_si512(p);
        const BlockMasks masks = masksOf(block);
        if (carried == 0) {
            if (const std::size_t folded =
                    foldPlain(p, masks, out, used, lineInput, lineStart, crLfEnds)) {
                p += folded;
                continue;
            }
        }
        const __m256i v = _mm512_castsi512_si256(block);
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
        const __m256i afterNext = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2));
        const auto high = static_cast<std::uint32_t>(masks.high);
        const Sequences sequences = sequencesOf(block, high, carried);
        const std::uint32_t leads = sequences.leads;
        const auto lf = static_cast<std::uint32_t>(masks.lf);
        const auto cr = static_cast<std::uint32_t>(masks.cr);
        // A CR as the last byte sends the window to the narrower fold (below), so the LF after
        // a CR that this window folds is in the window.
        const std::uint32_t crBeforeLf = cr & lf >> 1;
        const std::uint32_t loneCr = cr & ~crBeforeLf;
        const std::uint32_t loneLf = lf & ~(cr << 1);
        // Not a CR as the last byte either, whose LF the next window would take for a lone one.
        const bool folded = sequences.wellFormed && (cr >> 31) == 0;
        Spelled spelled;
        if (folded && spell(v, next, afterNext, leads, sequences.leads3, table, spelled)) {
            __m256i firstSlots = spelled.firstSlots;
            __m256i secondSlots = spelled.secondSlots;
            std::uint32_t firstKept = ~high | spelled.first | spelled.third << 1;
            std::uint32_t secondKept = spelled.second | spelled.fourth << 1;
            if (crLfEnds) {
                firstSlots = _mm256_mask_mov_epi8(firstSlots, loneLf, _mm256_set1_epi8('\r'));
                secondSlots =
                    _mm256_mask_mov_epi8(secondSlots, loneLf | loneCr, _mm256_set1_epi8('\n'));
                secondKept |= loneLf | loneCr;
            } else {
                firstSlots = _mm256_mask_mov_epi8(firstSlots, loneCr, _mm256_set1_epi8('\n'));
                firstKept &= ~crBeforeLf;
            }
            const std::uint64_t kept = _pdep_u64(firstKept, 0x5555555555555555) |
                                       _pdep_u64(secondKept, 0xAAAAAAAAAAAAAAAA);
            const __m512i slots = _mm512_permutex2var_epi8(_mm512_castsi256_si512(firstSlots),
                                                           interleave,
                                                           _mm512_castsi256_si512(secondSlots));
            _mm512_storeu_si512(out + used, _mm512_maskz_compress_epi8(kept, slots));
            if (spelled.titleCases != 0) [[unlikely]]
                titleCaseWindow(p,
                                _pdep_u32(spelled.titleCases, leads),
                                sequences.leads3,
                                kept,
                                out + used,
                                run.textEnd);
            // The last line end in the window, chosen without a branch: half of them hold one.
            const std::uint32_t lineEnds = lf | loneCr;
            const int last = 31 - std::countl_zero(lineEnds | 1u);
            const std::size_t startAfterLast =
                used + std::popcount(kept & (~std::uint64_t{0} >> (62 - 2 * last)));
            lineInput = lineEnds != 0 ? p + last + 1 : lineInput;
            lineStart = lineEnds != 0 ? startAfterLast : lineStart;
            used += std::popcount(kept);
            p += kWindow;
            carried = sequences.askedAfter;
            continue;
        }
        p += std::popcount(carried);
        carried = 0;
        if ((stop = foldNarrower(boundaryFrom(p + kWindow, end))) != FoldStop::End)
            break;
    }
    run.p = p;
    run.lineInput = lineInput;
    run.lineStart = lineStart;
    run.used = used;
    return stop;
}

[[gnu::target(QUILLSTRIP_WINDOW_TARGET)]] const unsigned char*
skipValidWindows(const unsigned char* p,
                 const unsigned char* end,
                 const unsigned char* (*narrowerSkip)(const unsigned char*, const unsigned char*))
{
    // As in the fold: the continuation bytes at the window's start that the one before checked.
    std::uint32_t carried = 0;
    while (std::size_t(end - p) >= kWindowReach) {
        const __m512i block = _mm512_loadu_si512(p);
        const BlockMasks masks = masksOf(block);
        const std::uint64_t lineEnds = masks.cr | masks.lf;
        // Carried continuation bytes are above 7F, so a plain block carries none.
        if ((masks.high | lineEnds) == 0) {
            p += 64;
            continue;
        }
        const Sequences sequences =
            sequencesOf(block, static_cast<std::uint32_t>(masks.high), carried);
        if (sequences.wellFormed && static_cast<std::uint32_t>(lineEnds) == 0) {
            p += kWindow;
            carried = sequences.askedAfter;
            continue;
        }
        const unsigned char* const windowEnd = boundaryFrom(p + kWindow, end);
        p += std::popcount(carried);
        carried = 0;
        if (const unsigned char* stop = narrowerSkip(p, windowEnd); stop != windowEnd)
            return stop;
        p = windowEnd;
    }
    return narrowerSkip(p + std::popcount(carried), end);
}

} // namespace transformer
