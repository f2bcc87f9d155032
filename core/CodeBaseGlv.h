#pragma once

#include <QString>

// Globals that start-up fills once, and the hand-off slot of the speech thread.
namespace mCodeBaseGlv {
QString GETpScreenSettingsFileName();
void SETpScreenSettingsFileName(const QString& value);
QString GETpGeneralSettingsFileName();
void SETpGeneralSettingsFileName(const QString& value);
QString GETpPlatform();
void SETpPlatform(const QString& value);
int GETpMainScreenWidth();
void SETpMainScreenWidth(int value);
int GETpMainScreenHeight();
void SETpMainScreenHeight(int value);
QString GETpSpeechText();
void SETpSpeechText(const QString& value);

// Back to the state before start-up (empty texts, zeros); for tests.
void sReset();
}  // namespace mCodeBaseGlv
