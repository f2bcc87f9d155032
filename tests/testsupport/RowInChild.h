#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QProcess>
#include <QTest>

namespace testsupport {

inline const char* const kRowInChild = "ZANDREL_ROW_IN_CHILD";

// Whether this process is the child that runs one row alone.
inline bool isRowInChild() {
    return qEnvironmentVariableIsSet(kRowInChild);
}

// The current row as the command line names it: "function" or "function:tag".
inline QString currentRow() {
    QString row = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag()) row += u':' + QString::fromUtf8(QTest::currentDataTag());
    return row;
}

// Sets up `child` to run `row` of `test` alone, as a child process of this test program, with
// `environment` added to its own.
inline void setUpRowChild(QProcess& child, const QObject* test, const QString& row,
                          const QProcessEnvironment& environment) {
    QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
    childEnvironment.insert(QString::fromLatin1(kRowInChild), QStringLiteral("1"));
    childEnvironment.insert(environment);
    child.setProcessEnvironment(childEnvironment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QString::fromLatin1(test->metaObject()->className()), row});
}

// Makes the child's failure the current row's; `finished` is false when it never ended.
inline void reportRowChild(QProcess& child, bool finished) {
    if (finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0) return;
    const QByteArray output = child.readAll();
    qWarning("%s", output.constData());
    QTest::qFail("the row failed in its own process", __FILE__, __LINE__);
}

// Runs the current row of the current test function again, alone, in a child process of this
// test program, so that what the row measures of its process (the peak memory, which only
// grows) or gives it (its screens) belongs to that row only. `environment` is added to the
// child's. True in the parent once the child has finished (its failure is the row's); false in
// the child, which then runs the row itself:
//     if (testsupport::ranInChild(this)) return;
[[nodiscard]] inline bool ranInChild(const QObject* test,
                                     const QProcessEnvironment& environment = {}) {
    if (isRowInChild()) return false;
    QProcess child;
    setUpRowChild(child, test, currentRow(), environment);
    child.start();
    const bool finished = child.waitForFinished(90 * 1000);
    if (!finished) child.kill();
    reportRowChild(child, finished);
    return true;
}

}  // namespace testsupport
