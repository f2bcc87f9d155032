#pragma once

namespace app {

// For main(), once the event loop has returned with `status` and everything the program saves
// is saved (the windows store their settings as they close), while the application object
// still exists. Returns when no thread of the program's runs any more, so the ordinary exit
// may tear the libraries down; a speech thread can stay inside its engine for ever (an engine
// without a sound device), so when one has not ended within a bound, the process ends here
// with `status` and runs no tear-down, which would race that thread. Nothing here waits on what
// a library's thread holds, and from the call on a quit signal ends the process with `status`.
void endProgramThreads(int status);

}  // namespace app
