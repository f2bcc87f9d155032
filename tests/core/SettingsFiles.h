#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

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

// Writes `before`, then `bytes` zero bytes, then `after`. The zeros are left as a hole in the
// file, so a damaged line of hundreds of MB or more is made at once and takes no disk.
inline void writeWithZeros(const QString& path, const QString& before, qint64 bytes,
                           const QString& after) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(before.toUtf8());
    const qint64 end = file.pos() + bytes;
    if (!file.resize(end) || !file.seek(end)) qFatal("cannot grow %s", qPrintable(path));
    file.write(after.toUtf8());
}

// The screen-settings file with these texts as the values of its first lines.
inline QString screenSettings(const QStringList& values) {
    static const char* const tags[] = {"pWinHeight", "pWinWidth",  "pWinLeft",  "pWinTop",
                                       "pWinTransp", "hWinHeight", "hWinWidth", "hWinLeft",
                                       "hWinTop",    "hWinTransp"};
    QString text;
    for (qsizetype i = 0; i < values.size() && i < 10; ++i)
        text += QStringLiteral("<%1>%2</%1>\n").arg(QLatin1String(tags[i]), values[i]);
    return text;
}

}  // namespace settingsfiles
