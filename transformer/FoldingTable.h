#pragma once

#include <cstdint>

namespace transformer {

// The ASCII spelling of one character: at most 13 bytes, kept in a fixed 16-byte slot so that a
// writer can copy the text whole and advance by length. titleCases marks a capital spelled with
// more letters than one, which the fold writes in title case before a small letter
// (transformer/TitleCase.h).
struct FoldEntry
{
    std::uint8_t length;
    char text[14];
    bool titleCases;
};

inline constexpr int kFoldBlockBits = 7;
inline constexpr char32_t kLastCodePoint = 0x10FFFF;

// Two-stage table made by tools/generate_folding_table.py: code point -> block -> entry.
extern const FoldEntry kFoldEntries[];
extern const std::uint16_t kFoldBlocks[][1 << kFoldBlockBits];
extern const std::uint16_t kFoldBlockOfCodePoint[];

// The spelling of c, which must not be above U+10FFFF.
inline const FoldEntry& foldEntry(char32_t c)
{
    constexpr char32_t mask = (1 << kFoldBlockBits) - 1;
    return kFoldEntries[kFoldBlocks[kFoldBlockOfCodePoint[c >> kFoldBlockBits]][c & mask]];
}

} // namespace transformer
