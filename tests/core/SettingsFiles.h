#pragma once

#include <QFile>
#include <QString>

// Reading and writing the settings files of a test's Preferences folder as plain text.
namespace settingsfiles {

inline QString read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

inline void write(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(text.toUtf8());
}

}  // namespace settingsfiles
