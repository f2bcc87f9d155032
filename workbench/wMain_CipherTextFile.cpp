#include "workbench/wMain.h"

void wMain::sOpenFile() {}
void wMain::sSaveFile() {}
