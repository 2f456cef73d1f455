#pragma once

namespace transformer {

inline constexpr const char* kProgramName = "DavadovuDiDuzid";

// The console program: DavadovuDiDuzid <input> <output> [option…]. With no argument it does
// nothing; otherwise it converts the input file into the output file, under the options after
// them (transformer/ConversionOptions.h; any other argument is ignored). With --report it writes
// on standard output a line "U+4E2D 6" per character that had no plain form, the most frequent
// first, and "guessed windows-1250" when the code page was guessed. Returns the exit status: 0 on
// success, 1 after writing a one-line diagnostic to standard error, 2 for an option with a wrong
// value (named on standard error, nothing converted), 3 under --strict when a "?" was written or
// the code page guessed.
int runProgram(int argc, const char* const* argv);

} // namespace transformer
