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

// Runs the current row of the current test function again, alone, in a child process of this
// test program, so that what the row measures of its process (the peak memory, which only
// grows) or gives it (its screens) belongs to that row only. `environment` is added to the
// child's. True in the parent once the child has finished (its failure is the row's); false in
// the child, which then runs the row itself:
//     if (testsupport::ranInChild(this)) return;
[[nodiscard]] inline bool ranInChild(const QObject* test,
                                     const QProcessEnvironment& environment = {}) {
    if (isRowInChild()) return false;
    QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
    childEnvironment.insert(QString::fromLatin1(kRowInChild), QStringLiteral("1"));
    childEnvironment.insert(environment);
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag()) function += u':' + QString::fromUtf8(QTest::currentDataTag());
    QProcess child;
    child.setProcessEnvironment(childEnvironment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(test->metaObject()->className()), function});
    const bool finished = child.waitForFinished(90 * 1000);
    if (!finished) child.kill();
    const bool passed =
        finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    if (!passed) {
        const QByteArray output = child.readAll();
        qWarning("%s", output.constData());
        QTest::qFail("the row failed in its own process", __FILE__, __LINE__);
    }
    return true;
}

}  // namespace testsupport
