#include "workbench/wMain.h"

void wMain::sEncrypt() {}
void wMain::sDecrypt() {}
void wMain::sCharCount() {}
void wMain::sUpdateFeedbackList(const QString&) {}
