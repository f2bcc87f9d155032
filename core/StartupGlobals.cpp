/*
 * Fills shared start-up values in mCodeBaseGlv: the two settings file paths, the main screen's
 * size and the platform letter. The screen-settings path must be set before mScreenSettings loads
 * or saves, since both read it.
 */
#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/ProgramInfo.h"
#include "platform/Services.h"

namespace mCodebaseStd {

// With program name "X", the screen file becomes X_2_ScreenSettings.ini inside the preferences
// folder.
void sSetFileNameConstants() {
    // The folder is asked for afresh for each path; it ends with the separator.
    mCodeBaseGlv::SETpScreenSettingsFileName(platform::services().desktop->preferencesFolder() +
                                             mProgramInfo::GETpProgramName() +
                                             QStringLiteral("_2_ScreenSettings.ini"));
    mCodeBaseGlv::SETpGeneralSettingsFileName(platform::services().desktop->preferencesFolder() +
                                              mProgramInfo::GETpProgramName() +
                                              QStringLiteral("_2_GeneralSettings.ini"));
}

void sSetMainScreenResolution() {
    const QSize size = platform::services().desktop->mainScreenSize();
    mCodeBaseGlv::SETpMainScreenHeight(size.height());
    mCodeBaseGlv::SETpMainScreenWidth(size.width());
}

void sSetPlatformVariable() {
    mCodeBaseGlv::SETpPlatform(QStringLiteral("M"));
}

}  // namespace mCodebaseStd
