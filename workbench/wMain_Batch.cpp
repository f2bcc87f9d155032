#include "workbench/wMain.h"

void wMain::sEncryptBatch() {}
void wMain::lstDrop_DropObject(QDropEvent*) {}
void wMain::lstDrop_Open() {}
void wMain::lstDrop_DoubleClick() {}
void wMain::BevelButton1_Action() {}
