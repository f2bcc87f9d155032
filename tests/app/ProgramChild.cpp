#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <cstdio>

#include "app/Startup.h"
#include "platform/Services.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/TestRegistry.h"
#include "workbench/wDecrypt.h"
#include "workbench/wMain.h"

namespace {
void say(const QString& line) {
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}
}  // namespace

// The program in a child process that a test starts (tst_ProgramStops): it runs as the real
// program does, with the Qt services, in the home folder the test gives it, and a user acts
// on what appears. Not a test of its own; the parent judges what it printed and how it ended.
//   ZANDREL_CHILD_HOME      the home folder (configuration in .config, the Desktop in Desktop)
//   ZANDREL_CHILD_DOCUMENT  the encrypted file handed to the program as its one argument
//   ZANDREL_CHILD_SECRET    typed into the document prompt, then Return
//   ZANDREL_CHILD_THEN      "cancel": Cancel on the prompt once the decryption has returned
//   ZANDREL_CHILD_BOXES     "leave": boxes are read but left up
// It says when the prompt or the main window shows, and every box's explanation.
class ProgramChild : public QObject {
    Q_OBJECT

private slots:
    void run() {
        const QString home = qEnvironmentVariable("ZANDREL_CHILD_HOME");
        QVERIFY(!home.isEmpty());
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
        const QString document = qEnvironmentVariable("ZANDREL_CHILD_DOCUMENT");
        const QString secret = qEnvironmentVariable("ZANDREL_CHILD_SECRET");
        const QString then = qEnvironmentVariable("ZANDREL_CHILD_THEN");

        platform::install(platform::makeQtServices());
        // Speaking is beside the point here and would start the system's speech server.
        platform::services().speech = std::make_unique<testsupport::FakeSpeech>();

        // Reads every box that comes up, as a user would, and presses its default button, or
        // leaves it up when asked to.
        const bool pressButtons = qEnvironmentVariable("ZANDREL_CHILD_BOXES") != "leave";
        QPointer<QMessageBox> seen;
        QTimer reader;
        connect(&reader, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !box->defaultButton() || box == seen) return;
            say("box: " + QTextDocumentFragment::fromHtml(box->informativeText()).toPlainText());
            seen = box;
            if (pressButtons) box->defaultButton()->click();
        });
        reader.start(10);

        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            const bool prompt = wDecrypt::exists() && wDecrypt::instance()->isVisible();
            if (!prompt && !(wMain::exists() && wMain::instance()->isVisible())) return;
            user.stop();
            say(prompt ? QStringLiteral("prompt open") : QStringLiteral("main window open"));
            if (!prompt || secret.isEmpty()) return;
            QTest::keyClicks(wDecrypt::instance()->edtSecret, secret);
            QTest::keyClick(wDecrypt::instance()->edtSecret, Qt::Key_Return);
            if (then == QLatin1String("cancel") && wDecrypt::instance()->isVisible()) {
                say(QStringLiteral("prompt still open"));
                QTest::mouseClick(wDecrypt::instance()->pbCancel, Qt::LeftButton);
            }
        });
        user.start(10);

        QStringList arguments{QStringLiteral("zandrel")};
        if (!document.isEmpty()) arguments << document;
        say("program ended: " + QString::number(app::runProgram(arguments)));
    }
};

ZANDREL_TEST(ProgramChild);
#include "ProgramChild.moc"
