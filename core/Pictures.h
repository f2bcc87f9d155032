#pragma once

#include <QPixmap>

// The ten pictures of the windows and toolbars, read on first use from the Resources folder
// beside the executable's folder, each with its mask applied, and kept. Null while the file
// cannot be read; the next call tries again.
namespace Pictures {
const QPixmap* Zn4();
const QPixmap* lock();
const QPixmap* unlock();
const QPixmap* speaker();
const QPixmap* createemail();
const QPixmap* copytoclipboard();
const QPixmap* openfile();
const QPixmap* savefile();
const QPixmap* help();
const QPixmap* printer();

// The folder the pictures are read from; tests point it elsewhere.
QString resourcesFolder();
void setResourcesFolder(const QString& folder);
}  // namespace Pictures
