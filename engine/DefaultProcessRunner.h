#pragma once

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include "engine/SpawnProcessRunner.h"
#else
#include "engine/QProcessRunner.h"
#endif

namespace engine {

/// The runner the program uses on this platform.
#ifdef Q_OS_LINUX
using DefaultProcessRunner = SpawnProcessRunner;
#else
using DefaultProcessRunner = QProcessRunner;
#endif

} // namespace engine
