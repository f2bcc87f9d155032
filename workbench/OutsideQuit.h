#pragma once

// A quit that comes from outside the program's windows (a logout, a shutdown, Ctrl+C in the
// terminal): it goes the program's own ways to quit, so nothing is left half done.
namespace OutsideQuit {

// Stops a running file operation first (its unfinished file is dropped) and carries on once
// it has unwound; then closes the windows as their own quits do: the main window stores its
// placement, also when document mode hid it, and the prompt of document mode quits as its
// Cancel does. Whatever is still open then, message boxes included, is closed and the event
// loop ends. Safe to call again while it runs.
void sQuit();

// Whether a quit was asked for; one that came before the event loop ran (a signal while a
// start-up box was up) must be carried out once it runs.
bool sRequested();

}  // namespace OutsideQuit
