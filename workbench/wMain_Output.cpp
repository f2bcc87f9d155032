#include "workbench/wMain.h"

void wMain::sPrint() {}
void wMain::sSpeak() {}
void wMain::sEmail() {}
void wMain::sClipboard() {}
