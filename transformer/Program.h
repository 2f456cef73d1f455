#pragma once

namespace transformer {

inline constexpr const char* kProgramName = "DavadovuDiDuzid";

// The console program: DavadovuDiDuzid <input> <output> [ignored…]. With no argument it does
// nothing; otherwise it converts the input file into the output file. Returns the exit status:
// 0 on success, 1 after writing a one-line diagnostic to standard error.
int runProgram(int argc, const char* const* argv);

} // namespace transformer
