#pragma once

#include <QString>

// The two general preferences, each the word "TRUE" or "FALSE".
namespace mGeneralSettings {
void sLoadPrefs();
void sSavePrefs(const QString& updateAtStartup, const QString& useSpeech);
QString GETpUpdateAtStartup();
QString GETpUseSpeech();

// Back to the values before start-up (update empty, speech "TRUE"); for tests.
void sReset();
}  // namespace mGeneralSettings
