#pragma once

namespace fold {

inline constexpr const char* kProgramName = "quillstrip-fold";

// quillstrip-fold [OPTION]... [FILE]...: converts each FILE in turn, or standard input for "-" and
// when no FILE is given, and writes the text to standard output, each line ended by LF (CR LF with
// --crlf, as the transformer writes it), under the conversion's options (--lang, --scripts, --eol,
// --from: transformer/ConversionOptions.h). --report tells on standard error what had no plain
// form and which input's code page was guessed. Lines from a pipe or a terminal are written as soon
// as no more input has come. -o FILE writes to FILE instead, emptied only once no input is known to
// be it; -i[SUFFIX] replaces each FILE by its text through a new file renamed over it, keeping the
// original under FILE followed by SUFFIX when one is given. -h and -V print help and version.
// Returns the exit status: 0 when every input was converted, 1 when an input could not be read or
// an output not written (told on standard error, as cat tells a closed pipe where SIGPIPE is
// ignored), 2 for a command line it cannot run, 3 under --strict when a "?" was written for a
// character or a code page guessed.
int runFoldFilter(int argc, const char* const* argv);

} // namespace fold
