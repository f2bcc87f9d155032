#include <QDir>
#include <QTest>
#include <QTimer>

#include "tests/testsupport/TestRegistry.h"
#include "tests/update/CheckTest.h"
#include "update/wAutoUpdate.h"

using platform::MessageRequest;

// The check against a loopback update server: which dialog each page gives, with which texts.
class UpdateCheck : public CheckTest {
    Q_OBJECT

private slots:
    void outcome_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("showResult");
        QTest::addColumn<QString>("expected");
        const auto page = [](const QByteArray& version) { return UpdateFixture::page(version); };
        QTest::newRow("newer, asked") << page("2.1.0") << true << "offer";
        QTest::newRow("newer, at start-up") << page("2.1.0") << false << "offer";
        QTest::newRow("patch") << page("2.0.1") << true << "offer";
        // Only dotted numbers are releases: anything else is never offered.
        QTest::newRow("letter suffix, asked") << page("2.0.0a") << true << "latest";
        QTest::newRow("pre-release tag, at start-up") << page("3.0.0-beta") << false << "";
        QTest::newRow("letters, asked") << page("abc") << true << "latest";
        QTest::newRow("two-digit major") << page("10.0.0") << false << "offer";
        // A version longer than any release carries is none, however far the page goes.
        QTest::newRow("million digits, asked")
            << page(QByteArray(1040000, '9')) << true << "latest";
        QTest::newRow("million digits, at start-up")
            << page("9." + QByteArray(1040000, '9')) << false << "";
        QTest::newRow("same, asked") << page("2.0.0") << true << "latest";
        QTest::newRow("same, at start-up") << page("2.0.0") << false << "";
        QTest::newRow("older, asked") << page("1.9.9") << true << "latest";
        QTest::newRow("empty version, asked") << page("") << true << "unavailable";
        QTest::newRow("empty version, at start-up") << page("") << false << "";
        QTest::newRow("no version, asked")
            << QByteArray("<html>maintenance</html>") << true << "unavailable";
        QTest::newRow("empty page, asked") << QByteArray() << true << "unavailable";
        QTest::newRow("empty page, at start-up") << QByteArray() << false << "";
    }
    void outcome() {
        QFETCH(QByteArray, page);
        QFETCH(bool, showResult);
        QFETCH(QString, expected);
        f->servePage(page);
        f->fakes.messages->answers << 1;  // Cancel in the offer
        f->check(showResult);
        QCOMPARE(f->server.requests, QStringList{UpdateFixture::pagePath});
        f->verifyDialog(expected);
        QCOMPARE(f->fakes.fileDialogs->saved.size(), 0);
    }

    void errorStatusIsNoVersion() {
        f->server.serve(
            UpdateFixture::pagePath,
            LoopbackServer::Reply{LoopbackServer::Reply::Answer, 500, UpdateFixture::page("3.0")});
        f->check(true);
        f->verifyDialog(QStringLiteral("unavailable"));
    }

    void offerTexts() {
        f->servePage(UpdateFixture::page("2.1.0", "https://zandrel.example/z.zip", "Zandrel 2.1",
                                         "Faster files.\nNew help."));
        f->fakes.messages->answers << 1;
        f->check(false);
        f->verifyDialog(QStringLiteral("offer"));
        const MessageRequest& box = f->fakes.messages->shown.first();
        QCOMPARE(box.message, QStringLiteral("Version Available:  2.1.0"));
        QCOMPARE(box.explanation,
                 QStringLiteral("Zandrel 2.1\nVersion: 2.1.0\n\nFaster files.\nNew help."));
    }

    // A long name or description is cut with "..." so the offer can show it at once.
    void longTextsAreCut() {
        QByteArray changes;
        for (int line = 1; line <= 90; ++line)
            changes += "- Change " + QByteArray::number(line) + "\n";
        f->servePage(UpdateFixture::page("2.1.0", "https://zandrel.example/z.zip",
                                         QByteArray(300, 'N'), changes + QByteArray(600000, 'd')));
        f->fakes.messages->answers << 1;
        f->check(true);
        f->verifyDialog(QStringLiteral("offer"));
        const QStringList lines = f->fakes.messages->shown.first().explanation.split('\n');
        QCOMPARE(lines.size(), 3 + 40);
        QCOMPARE(lines.first(), QString(200, QLatin1Char('N')) + QStringLiteral("..."));
        QCOMPARE(lines.at(3), QStringLiteral("- Change 1"));
        QCOMPARE(lines.last(), QStringLiteral("- Change 40..."));
    }

    // The save dialog starts on the Desktop, or in the home folder when there is no Desktop.
    void cancelledSaveStartsNothing_data() {
        QTest::addColumn<bool>("noDesktop");
        QTest::newRow("Desktop") << false;
        QTest::newRow("no Desktop") << true;
    }
    void cancelledSaveStartsNothing() {
        QFETCH(bool, noDesktop);
        const QString desktop = f->fakes.desktop->desktopFolder();
        f->fakes.desktop->noDesktop = noDesktop;
        f->servePage(UpdateFixture::page("2.1.0", "https://zandrel.example/z.zip", "Zandrel 2.1"));
        f->fakes.messages->answers << 0;  // Download Now, then no file chosen
        f->check(true);
        QCOMPARE(f->fakes.messages->shown.size(), 1);
        QCOMPARE(f->fakes.fileDialogs->saved.size(), 1);
        const platform::FileDialogRequest& save = f->fakes.fileDialogs->saved.first();
        QCOMPARE(save.prompt, QStringLiteral("Select the Save Location"));
        QCOMPARE(save.suggestedName, QStringLiteral("zandrel_osx.zip"));
        QCOMPARE(save.initialDirectory, noDesktop ? QDir::homePath() + '/' : desktop);
        QCOMPARE(save.parent, &f->window);
        QCOMPARE(wAutoUpdate::existing(), nullptr);
        QCOMPARE(f->server.requests.size(), 1);
    }

    // Events run while the page is on its way, and the user may ask again meanwhile: the check
    // under way answers for both, with one request and one dialog at most.
    void secondRequestWhileChecking_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("expected");
        QTest::newRow("newer version") << UpdateFixture::page("2.1.0") << "offer";
        QTest::newRow("no version") << QByteArray() << "unavailable";
    }
    void secondRequestWhileChecking() {
        QFETCH(QByteArray, page);
        QFETCH(QString, expected);
        f->servePage(page);
        f->fakes.messages->answers << 1 << 1;  // Cancel in every offer
        // Runs in the first check's wait for its page.
        QTimer::singleShot(0, &f->window, [this] { f->check(true); });
        f->check(true);
        QCOMPARE(f->server.requests, QStringList{UpdateFixture::pagePath});
        f->verifyDialog(expected);
    }
};

ZANDREL_TEST(UpdateCheck);
#include "tst_UpdateCheck.moc"
