#pragma once

namespace fold {

inline constexpr const char* kProgramName = "quillstrip-fold";

// quillstrip-fold [--crlf] [FILE]...: converts each FILE in turn, or standard input for "-" and
// when no FILE is given, and writes the text to standard output, each line ended by LF (CR LF with
// --crlf, as the transformer writes it). Returns the exit status: 0 when every input was
// converted, 1 when an input could not be read or the output not written (told on standard
// error, except a closed pipe), 2 for an option it does not know.
int runFoldFilter(int argc, const char* const* argv);

} // namespace fold
