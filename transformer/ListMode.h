#pragma once

#include "transformer/ConversionOptions.h"

namespace transformer {

inline constexpr const char* kListOption = "--list";

// Converts the entries that standard input lists, "<input path>\0<output path>\0" each, one after
// the other as they arrive, each as the two-argument form would. For entry n it writes on standard
// output, once the entry's output is closed, its report lines as "<n> report <line>" (under
// --report), then "<n> <status>", followed on failure by " <diagnostic>" with "\" and line breaks
// escaped as "\\" and "\n". Returns 0 at the end of a whole list, kUsageError when it ends inside
// an entry and kFailure when standard input or output fails, each then told on standard error.
int runListMode(const ConversionOptions& options);

} // namespace transformer
