#include "core/Zandrel.h"

#include <QFileInfo>

#include "core/CodebaseStd.h"
#include "core/GeneralSettings.h"
#include "core/ProgramInfo.h"
#include "core/ScreenSettings.h"
#include "platform/Desktop.h"
#include "platform/Errors.h"
#include "platform/PendingFile.h"
#include "platform/Services.h"

Zandrel& Zandrel::instance() {
    static Zandrel application;
    return application;
}

Zandrel& App() {
    return Zandrel::instance();
}

namespace {

// Removes what writes cut off by a kill or a lost session left hidden where the program writes
// on its own; a folder that cannot be had has nothing to sweep.
void sweepAbandonedFiles() {
    const platform::Desktop& desktop = *platform::services().desktop;
    for (const auto folder :
         {&platform::Desktop::preferencesFolder, &platform::Desktop::desktopFolder}) {
        try {
            platform::PendingFile::sweepAbandoned((desktop.*folder)());
        } catch (const platform::NilObjectError&) {
        }
    }
}

}  // namespace

void Zandrel::Event_Open() {
    sStartup();
}

// Loads everything the windows read when they set themselves up. A failure skips the remaining
// steps, which keep their initial values, and the program goes on.
void Zandrel::sStartup() {
    sweepAbandonedFiles();
    try {
        mCodebaseStd::sSetFileNameConstants();
        mCodebaseStd::sSetMainScreenResolution();
        mCodebaseStd::sSetPlatformVariable();
        mScreenSettings::sLoadPrefs();
        mGeneralSettings::sLoadPrefs();
    } catch (...) {
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Startup Exception: 1010") + QLatin1Char('\n') +
            QStringLiteral("Please Contact:") + QStringLiteral("  ") + QStringLiteral("support@") +
            mProgramInfo::GETpMakerDomain() + QStringLiteral(" ..."));
    }
}

void Zandrel::Event_OpenDocument(const QString& file) {
    if (file.isEmpty()) return;
    pOpenedFile = QFileInfo(file).absoluteFilePath();
    if (openDocumentHandler_) openDocumentHandler_();
}

bool Zandrel::Event_UnhandledException() {
    mCodebaseStd::sDisplayWarningMessage(QStringLiteral("Error: 1999") + QLatin1Char('\n') +
                                         QStringLiteral("An Unhandled Exception Occurred ..."));
    return false;
}

void Zandrel::setOpenDocumentHandler(std::function<void()> handler) {
    openDocumentHandler_ = std::move(handler);
}
