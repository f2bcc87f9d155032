/*
 * Routes toolbar item names and menu item names to the window's routines. tbMain1_Action matches
 * the clicked name against a table of lambdas and runs the first match. AddMenuHandlers looks up
 * each menu action by name and connects its triggered signal to the matching member handler. Each
 * menu handler forwards to one routine and returns true. The binary-file encryption handler first
 * clears the batch count, unless a file operation is already running.
 */
#include <QAction>
#include <QUrl>
#include <functional>
#include <utility>

#include "core/CodebaseStd.h"
#include "core/Menu.h"
#include "core/ProgramInfo.h"
#include "platform/Services.h"
#include "windows/wAbout.h"
#include "windows/wGeneralSettings.h"
#include "windows/wHelp.h"
#include "workbench/FileOperationGuard.h"
#include "workbench/wMain.h"

// The table is rebuilt on every click. A name that matches no row does nothing.
void wMain::tbMain1_Action(const QString& itemName) {
    // Names are compared whole and ignoring case: the button "tooClipBoard" runs the
    // clipboard row, and "tooEncrypt" never matches "tooEncryptB".
    const std::pair<const char*, std::function<void()>> rows[] = {
        {"tooOpen", [this] { sOpenFile(); }},
        {"tooSave", [this] { sSaveFile(); }},
        {"tooSpeak", [this] { sSpeak(); }},
        {"tooEncrypt", [this] { sEncrypt(); }},
        {"tooEncryptB", [this] { _EncryptionEncryptaBinaryFile_Action(); }},
        {"tooDecrypt", [this] { sDecrypt(); }},
        {"tooDecryptB", [this] { sDecryptBinaryFile(); }},
        {"tooPrint", [this] { sPrint(); }},
        {"tooHelp", [this] { sHelp(); }},
        {"tooEmail", [this] { sEmail(); }},
        {"tooClipboard", [this] { sClipboard(); }},
    };
    // Returns right after the first match, so at most one operation runs per click.
    for (const auto& [name, operation] : rows) {
        if (itemName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            operation();
            return;
        }
    }
}

// Each call adds fresh connections, because connect is called without Qt::UniqueConnection.
// Calling it twice would run every handler twice per trigger.
void wMain::AddMenuHandlers() {
    const std::pair<const char*, bool (wMain::*)()> rows[] = {
        {"VmrPreferences", &wMain::_VmrPreferences_Action},
        {"FileCheckForUpdates", &wMain::_FileCheckForUpdates_Action},
        {"HelpSendFeedback", &wMain::_HelpSendFeedback_Action},
        {"HelpVisitOurWebsite", &wMain::_HelpVisitOurWebsite_Action},
        {"HelpAboutZandrel", &wMain::_HelpAboutZandrel_Action},
        {"HelpZandrelHelp", &wMain::_HelpZandrelHelp_Action},
        {"FileOpen", &wMain::_FileOpen_Action},
        {"FileSave", &wMain::_FileSave_Action},
        {"FilePrintClearText", &wMain::_FilePrintClearText_Action},
        {"FileSpeakClearText", &wMain::_FileSpeakClearText_Action},
        {"SendCopytoClipboard", &wMain::_SendCopytoClipboard_Action},
        {"SendCopytoEmail", &wMain::_SendCopytoEmail_Action},
        {"EncryptionDecrypttheCipherText", &wMain::_EncryptionDecrypttheCipherText_Action},
        {"EncryptionEncrypttheClearText", &wMain::_EncryptionEncrypttheClearText_Action},
        {"EncryptionEncryptaBinaryFile", &wMain::_EncryptionEncryptaBinaryFile_Action},
        {"EncryptionDecryptaBinaryFile", &wMain::_EncryptionDecryptaBinaryFile_Action},
    };
    // A copy in the capture: clang 14 cannot capture a structured binding itself.
    for (const auto& [name, handler] : rows) {
        // A name the menu does not have yields null. That command is then left unconnected,
        // without any warning.
        QAction* item = mMenu::instance().item(QLatin1String(name));
        if (item)
            connect(item, &QAction::triggered, this,
                    [this, handler = handler] { (this->*handler)(); });
    }
}

// Shows the same help window as the HelpZandrelHelp menu command.
void wMain::sHelp() {
    wHelp::instance()->Show();
}

// The lambda connected in AddMenuHandlers discards the returned true.
bool wMain::_VmrPreferences_Action() {
    wGeneralSettings::instance()->Show();
    return true;
}

bool wMain::_FileCheckForUpdates_Action() {
    mCodebaseStd::sCheckForUpdates(true, this);
    return true;
}

bool wMain::_HelpSendFeedback_Action() {
    mCodebaseStd::sSendFeedback();
    return true;
}

bool wMain::_HelpVisitOurWebsite_Action() {
    // The address comes from program info and is opened through the platform desktop service, not
    // through QDesktopServices directly.
    platform::services().desktop->openUrl(QUrl(mProgramInfo::GETpWebSite()));
    return true;
}

bool wMain::_HelpAboutZandrel_Action() {
    wAbout::instance()->Show();
    return true;
}

bool wMain::_HelpZandrelHelp_Action() {
    wHelp::instance()->Show();
    return true;
}

bool wMain::_FileOpen_Action() {
    sOpenFile();
    return true;
}

bool wMain::_FileSave_Action() {
    sSaveFile();
    return true;
}

bool wMain::_FilePrintClearText_Action() {
    sPrint();
    return true;
}

bool wMain::_FileSpeakClearText_Action() {
    sSpeak();
    return true;
}

bool wMain::_SendCopytoClipboard_Action() {
    sClipboard();
    return true;
}

bool wMain::_SendCopytoEmail_Action() {
    sEmail();
    return true;
}

bool wMain::_EncryptionDecrypttheCipherText_Action() {
    sDecrypt();
    return true;
}

bool wMain::_EncryptionEncrypttheClearText_Action() {
    sEncrypt();
    return true;
}

bool wMain::_EncryptionEncryptaBinaryFile_Action() {
    // Ignored while a file operation runs: a running batch keeps its count.
    if (FileOperationGuard::running()) return true;
    // Clears any count an earlier batch left behind. The single-file form never increments the
    // count, because that only happens in batch mode.
    pBatchCount = 0;
    // The empty name selects the dialog-driven single-file form. The 0 is not compared, since the
    // completion phrase is spoken whenever the call is not in batch mode.
    sEncryptBinaryFile(QString(), QString(), 0);
    return true;
}

bool wMain::_EncryptionDecryptaBinaryFile_Action() {
    sDecryptBinaryFile();
    return true;
}
