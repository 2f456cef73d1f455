#pragma once

#include "engine/ProcessRunner.h"

#include <QString>

namespace engine {

/// Why a transformer run left no result, as one sentence for the user: the start error when it
/// could not start (`status` below 0), else the transformer's own diagnostic, else its exit status;
/// for status 0 (a clean end that wrote nothing) "The converter produced no result.".
QString describeRunFailure(qint32 status, const ProcessRunner& runner);

} // namespace engine
