#pragma once

namespace common {

// Lets pending window events run (the program's "handle pending window events" step). Does
// nothing when no application object exists, so code without a window (tests, the engine) works.
void handlePendingEvents();

} // namespace common
