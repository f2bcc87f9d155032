#pragma once

#include <QStringList>
#include <functional>

namespace app {

// Brings the program up, in the order everything after relies on: file types, the
// application object with the shared menu bar, the main window built, the application's Open
// event (settings loaded), then the main window's own Open (its set-up reads those settings),
// and last a document handed in by the file manager. The platform services must be installed.
void startUp(const QStringList& arguments);

// The program's run once its application object exists and its services are installed:
// connects the quit signals, starts up, and runs the event loop until the program quits.
// Returns the exit status; 1 when start-up left no window open.
int runProgram(const QStringList& arguments);

// Delivers one event and reports any exception that escapes it through the application's
// unhandled-exception event; the program then goes on. Returns what the delivery returned,
// false after an exception.
bool deliverGuarded(const std::function<bool()>& deliver);

}  // namespace app
