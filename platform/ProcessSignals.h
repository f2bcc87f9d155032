#pragma once

#include <functional>

namespace platform {

// What the operating system may send the program, set up from the first line of main(),
// before anything can write a file:
// - SIGXFSZ is ignored, so a write past the file-size limit fails with EFBIG like any other
//   failing write, and the operation that made it reports it;
// - SIGTERM, SIGHUP and SIGINT (a logout, a lost terminal, Ctrl+C) are caught: the handler
//   only writes one byte into a pipe, and the event loop reads it (see onQuitSignal). Until a
//   quit handler is connected they end the process as they would by default.
// Calling it again changes nothing.
void setUpProcessSignals();

// Connects the program's quit to those signals; needs the application object. `quit` runs from
// the event loop, once for each turn in which one or more signals arrived, so a signal that
// comes while it runs calls it again afterwards. Only the first call connects.
void onQuitSignal(std::function<void()> quit);

}  // namespace platform
