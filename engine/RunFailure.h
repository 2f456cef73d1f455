#pragma once

#include "engine/ProcessRunner.h"

#include <QString>

namespace engine {

/// Why a transformer run from `input` into `output` left no result, in words for the user: the
/// start error when it could not start (`status` below 0); else the transformer's own diagnostic
/// without its program name, as the reason alone when it is about the input (which the caller
/// names) and as "cannot write <shownOutput>: <reason>" when it is about the output; else its
/// exit status. For status 0 (a clean end that wrote nothing) "The converter produced no result.".
/// `shownOutput` is the file the user knows when `output` is a temporary file standing in for it.
QString describeRunFailure(qint32 status,
                           const ProcessRunner& runner,
                           const QString& input,
                           const QString& output,
                           const QString& shownOutput = {});

/// The same from what was seen of the run: its standard error (or a list-mode transformer's
/// diagnostic for the entry) and, for a start failure, its error number.
QString describeRunFailure(qint32 status,
                           const QString& diagnostic,
                           int startErrorNumber,
                           const QString& input,
                           const QString& output,
                           const QString& shownOutput = {});

/// Why an entry failed that two transformers in list mode were converting when they ended without
/// answering: what was seen of the second end, its signal or its status and standard error.
QString describeRepeatedEnd(qint32 status, const QString& standardError);

} // namespace engine
