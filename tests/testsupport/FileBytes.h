#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace testsupport {

// A file's bytes as a test sets them up or reads them back; a file that cannot be read reads as
// empty.
inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// General settings for a real program that must not reach the network or speak: no update
// check at start-up, no speech.
inline const QByteArray kQuietSettings =
    "<pReserved1></pReserved1>\n<pReserved2></pReserved2>\n"
    "<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pUseSpeech>FALSE</pUseSpeech>\n";

}  // namespace testsupport
