#include "workbench/wMain.h"

void wMain::tbMain1_Action(const QString&) {}
bool wMain::_VmrPreferences_Action() { return true; }
bool wMain::_FileCheckForUpdates_Action() { return true; }
bool wMain::_HelpSendFeedback_Action() { return true; }
bool wMain::_HelpVisitOurWebsite_Action() { return true; }
bool wMain::_HelpAboutZandrel_Action() { return true; }
bool wMain::_HelpZandrelHelp_Action() { return true; }
bool wMain::_FileOpen_Action() { return true; }
bool wMain::_FileSave_Action() { return true; }
bool wMain::_FilePrintClearText_Action() { return true; }
bool wMain::_FileSpeakClearText_Action() { return true; }
bool wMain::_SendCopytoClipboard_Action() { return true; }
bool wMain::_SendCopytoEmail_Action() { return true; }
bool wMain::_EncryptionDecrypttheCipherText_Action() { return true; }
bool wMain::_EncryptionEncrypttheClearText_Action() { return true; }
bool wMain::_EncryptionEncryptaBinaryFile_Action() { return true; }
bool wMain::_EncryptionDecryptaBinaryFile_Action() { return true; }
void wMain::AddMenuHandlers() {}
void wMain::sHelp() {}
