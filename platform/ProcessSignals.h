#pragma once

#include <QEventLoop>
#include <functional>

class QDialog;

namespace platform {

// What a quit signal that comes before onQuitSignal connects the quit does.
enum class UntilConnected {
    Ends,  // ends the process as it would by default: a process that never connects a quit
    Kept,  // is kept and carried out once the quit is connected and the event loop turns
};

// What the operating system may send the program, set up from the first line of main(),
// before anything can write a file:
// - SIGXFSZ is ignored, so a write past the file-size limit fails with EFBIG like any other
//   failing write, and the operation that made it reports it;
// - SIGTERM, SIGHUP and SIGINT (a logout, a lost terminal, Ctrl+C) are caught: the handler
//   only writes one byte into a pipe, and the event loop reads it (see onQuitSignal). Until a
//   quit handler is connected they do as `untilConnected` says. A hang-up or an interrupt that
//   whoever started the program ignores (nohup, a background job) stays ignored; SIGTERM is
//   always caught.
// Calling it again changes nothing.
void setUpProcessSignals(UntilConnected untilConnected = UntilConnected::Ends);

// Connects the program's quit to those signals; needs the application object. `quit` runs from
// the event loop, once for each turn in which one or more signals arrived, so a signal that
// comes while it runs calls it again afterwards. Only the first call connects.
//
// Before `quit` runs, the quit signal is noted (quitSignalled) and every modal dialog and wait
// of the platform that is open then is ended, and so is every modal dialog that Qt or a dialog
// raised by itself (a file dialog's question before it replaces a file), then or while the
// quit runs: a quit from outside never waits on a box.
void onQuitSignal(std::function<void()> quit);

// For the end of the program, once the event loop has returned: from then on a quit signal
// ends the process at once with `status`, whatever the end is waiting for.
void endOnQuitSignal(int status);

// Whether a quit signal has reached the event loop. From then on no box, dialog, effect or
// wait of the platform holds anything up: what a box would have said goes to standard error.
bool quitSignalled();

// QDialog::exec() that a quit signal ends: the dialog counts as rejected when one comes while
// it is open, and is not shown at all once one has come.
int execModal(QDialog& dialog);

// QEventLoop::exec() that a quit signal ends in the same way: a page being fetched or an
// effect being played does not hold the quit up either.
void execWait(QEventLoop& loop, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

}  // namespace platform
