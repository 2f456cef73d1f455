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
//
// DavadovuDiDuzid --list [option…] takes the same options (a wrong value ends it alike, before
// anything is read), then converts each entry that standard input lists, "<input>\0<output>\0",
// as the two-argument form would convert that pair, and tells each entry's status, diagnostic and
// report on a numbered line of standard output as soon as it is done (transformer/ListMode.h);
// the batch window feeds it. Its own exit status is 0 at the end of a whole list.
int runProgram(int argc, const char* const* argv);

} // namespace transformer
