#pragma once

#include <cstdint>

namespace transformer {

// The ASCII spelling of one character: at most 15 bytes, kept in a fixed 16-byte slot so that a
// writer can copy the slot whole and advance by length.
struct FoldEntry
{
    std::uint8_t length;
    char text[15];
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
