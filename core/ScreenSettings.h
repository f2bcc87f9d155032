#pragma once

#include <QString>

// Geometry and transparency of the main and help windows between runs.
namespace mScreenSettings {
void sLoadPrefs();
void sSavePrefs(const QString& windowKey, int height, int width, int left, int top,
                int transparency);
// sSavePrefs for a window's close. A file that cannot be written (a full disk, a file-size
// limit, something that is no file in its place) is reported as the unhandled error it is, and
// the close goes on: otherwise the window, and with the main window the program, could never
// be closed.
void sSavePrefsOnClose(const QString& windowKey, int height, int width, int left, int top,
                       int transparency);

int GETpWinHeight();
int GETpWinWidth();
int GETpWinLeft();
int GETpWinTop();
int GETpWinTransp();
int GEThWinHeight();
int GEThWinWidth();
int GEThWinLeft();
int GEThWinTop();
int GEThWinTransp();
void SETpWinTransp(int value);
void SEThWinTransp(int value);

// All ten values back to 0; for tests.
void sReset();
}  // namespace mScreenSettings
