#include "workbench/wMain.h"

void wMain::sEncryptBinaryFile(const QString&, const QString&, int) {}
void wMain::sDecryptBinaryFile() {}
