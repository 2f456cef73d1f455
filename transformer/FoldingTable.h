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

// A character's spelling laid out for one 16-byte copy: its length sits after the text, and
// titleCases as in FoldEntry.
struct Spelling
{
    char text[14];
    bool titleCases;
    std::uint8_t length;
};

inline constexpr int kFoldBlockBits = 7;
inline constexpr char32_t kLastCodePoint = 0x10FFFF;

// Two-stage table made by tools/generate_folding_table.py: code point -> block -> entry.
extern const FoldEntry kFoldEntries[];
extern const std::uint16_t kFoldBlocks[][1 << kFoldBlockBits];
extern const std::uint16_t kFoldBlockOfCodePoint[];

// The spelling of every code point below U+0800 (all two-byte sequences), for one lookup, not
// three.
inline constexpr char32_t kTwoByteLimit = 0x800;
extern const Spelling kTwoByteSpellings[kTwoByteLimit];

// The spellings of the window fold (transformer/WindowFold.h) below kWindowTableLimit: up to four
// bytes, the first lowest, zeros after them. Every spelling is ASCII without a zero byte, so
// kNoWindowForm marks a character whose spelling is longer; so is the limit itself, where larger
// code points are looked up. A capital whose case the next character decides has at most three
// bytes and kTitleCaseForm set.
inline constexpr char32_t kWindowTableLimit = 0x2200;
inline constexpr std::uint32_t kNoWindowForm = 0x80;
inline constexpr std::uint32_t kTitleCaseForm = 0x80000000;
extern const std::uint32_t kWindowForms[kWindowTableLimit + 1];

// The spelling of c, which must not be above U+10FFFF.
inline const FoldEntry& foldEntry(char32_t c)
{
    constexpr char32_t mask = (1 << kFoldBlockBits) - 1;
    return kFoldEntries[kFoldBlocks[kFoldBlockOfCodePoint[c >> kFoldBlockBits]][c & mask]];
}

} // namespace transformer
