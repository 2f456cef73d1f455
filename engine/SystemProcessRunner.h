#pragma once

// The ProcessRunner that starts real programs on this system.
#include <QtGlobal>

#ifdef Q_OS_LINUX
#include "engine/LinuxProcessRunner.h"

namespace engine {
using SystemProcessRunner = LinuxProcessRunner;
}
#else
#include "engine/QProcessRunner.h"

namespace engine {
using SystemProcessRunner = QProcessRunner;
}
#endif
