#pragma once

#include <QString>

// Geometry and transparency of the main and help windows between runs.
namespace mScreenSettings {
void sLoadPrefs();
void sSavePrefs(const QString& windowKey, int height, int width, int left, int top,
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
