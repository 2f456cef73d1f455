#pragma once

namespace app {

// Ends the event loop normally when the session asks the program to stop (SIGTERM, SIGINT,
// SIGHUP on POSIX), as closing the main window would. Nothing is asked and nothing is saved.
void endOnTerminationSignals();

} // namespace app
