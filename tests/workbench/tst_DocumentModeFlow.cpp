/*
 * Tests of document mode that start with App().Event_OpenDocument and drive the wDecrypt prompt,
 * by typing a secret and Return or by clicking its buttons. They check whether the main window is
 * hidden, what reaches the fixture's desktop folder, which messages are shown and how many quits
 * the fake desktop counts. init installs DocumentMode before each test; cleanup deletes the prompt
 * and shows the window again before tearDown, so no test starts with the previous test's prompt or
 * hidden window.
 */
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/FileCipher.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/workbench/WorkbenchFixture.h"
#include "workbench/DocumentMode.h"
#include "workbench/wDecrypt.h"

// A document handed in from outside: only the prompt shows, and Continue decrypts it to the
// Desktop and quits.
class DocumentModeFlow : public QObject {
    Q_OBJECT
    WorkbenchFixture f;
    QTemporaryDir dir;
    const QString fixtures = qEnvironmentVariable("ZANDREL_FIXTURES");

    void typeSecretAndReturn(const QString& secret) {
        wDecrypt* prompt = wDecrypt::instance();
        // Cleared first, so a secret left in the field by an earlier entry is not prefixed to the
        // new one.
        prompt->edtSecret->clear();
        QTest::keyClicks(prompt->edtSecret, secret);
        QTest::keyClick(prompt->edtSecret, Qt::Key_Return);
    }

private slots:
    void init() {
        f.setUp();
        DocumentMode::sInstall();
    }
    void cleanup() {
        delete wDecrypt::instance();
        // Document mode hides the main window; it is shown again here so the next test finds it
        // visible.
        f.window->show();
        f.tearDown();
    }

    void openingADocumentShowsOnlyThePrompt() {
        App().Event_OpenDocument(fixtures + "/meeting.zn4Enc");
        QVERIFY(f.window->isHidden());
        QVERIFY(wDecrypt::exists());
        QVERIFY(wDecrypt::instance()->isVisible());
        QCOMPARE(App().pOpenedFile, fixtures + "/meeting.zn4Enc");
        // With no secret typed yet, Continue starts disabled; the last test sees it enabled once a
        // secret is in the field.
        QVERIFY(!wDecrypt::instance()->pbContinue->isEnabled());
    }

    void emptyRequestIsIgnored() {
        App().Event_OpenDocument(QString());
        QVERIFY(f.window->isVisible());
        QVERIFY(!wDecrypt::exists());
    }

    void returnDecryptsToTheDesktopAndQuits() {
        App().Event_OpenDocument(fixtures + "/meeting.zn4Enc");
        typeSecretAndReturn("abcd");
        // The secret typed into the prompt ends up in the main window's secret field, which the
        // decryption then uses.
        QCOMPARE(f.window->edtSecret->text(), QStringLiteral("abcd"));
        QCOMPARE(WorkbenchFixture::read(f.desktop() + "meeting.txt"),
                 WorkbenchFixture::read(fixtures + "/meeting.txt"));
        QVERIFY(wDecrypt::instance()->isHidden());
        QCOMPARE(f.fakes->messages->explanations(),
                 QStringList{"Decrypted File:  meeting.txt\nLocated on Your Desktop ..."});
        QCOMPARE(f.fakes->desktop->quits, 1);
        QVERIFY(f.window->isHidden());
    }

    // A file encrypted here comes back whole through document mode.
    void roundTripThroughDocumentMode() {
        QByteArray content(70000, Qt::Uninitialized);
        for (int i = 0; i < content.size(); ++i) content[i] = char(i * 7);
        WorkbenchFixture::write(dir.filePath("report.doc"), content);
        f.fakes->fileDialogs->openAnswers << dir.filePath("report.doc");
        f.fakes->fileDialogs->saveAnswers << dir.filePath("report.zn4Enc");
        f.window->edtSecret->setText("s3cr3t-k3y");
        f.window->sEncryptBinaryFile(QString(), QString(), 0);
        // (70000 + 2) / 3 rounds 70000 / 3 up to 23334 groups of 4 characters, 93336 bytes, plus
        // 100 more: 93436.
        QCOMPARE(QFileInfo(dir.filePath("report.zn4Enc")).size(), 4 * ((70000 + 2) / 3) + 100);

        // Cleared so the secret that decrypts can only come from the prompt.
        f.window->edtSecret->clear();
        App().Event_OpenDocument(dir.filePath("report.zn4Enc"));
        typeSecretAndReturn("s3cr3t-k3y");
        QVERIFY(WorkbenchFixture::read(f.desktop() + "report.doc") == content);
        QCOMPARE(f.fakes->desktop->quits, 1);
    }

    // After a failure the prompt stays, and Continue tries the same file again.
    void failureKeepsThePromptForAnotherTry() {
        WorkbenchFixture::write(dir.filePath("later.zn4Enc"),
                                WorkbenchFixture::read(fixtures + "/meeting.zn4Enc"));
        App().Event_OpenDocument(dir.filePath("later.zn4Enc"));
        // With no desktop the write fails, giving the WRITE message while the prompt stays open.
        f.fakes->desktop->noDesktop = true;
        typeSecretAndReturn("abcd");
        QCOMPARE(f.fakes->messages->explanations(),
                 QStringList{"Problem Opening File for WRITE ..."});
        QVERIFY(wDecrypt::instance()->isVisible());
        QCOMPARE(f.fakes->desktop->quits, 0);

        f.fakes->desktop->noDesktop = false;
        // Continue is pressed without retyping: the prompt still holds the secret from the failed
        // try.
        QTest::mouseClick(wDecrypt::instance()->pbContinue, Qt::LeftButton);
        QVERIFY(QFile::exists(f.desktop() + "meeting.txt"));
        QCOMPARE(f.fakes->desktop->quits, 1);
    }

    // Cancel pressed while the decryption runs stops it: nothing reaches the Desktop, no box
    // is shown, and the program quits.
    void cancelDuringDecryptionWritesNothingAndQuits() {
        const QString clear = dir.filePath("big.bin");
        {
            QFile file(clear);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 192 MiB keeps the decryption busy long enough for the timer below to catch it
            // part-way.
            QVERIFY(file.resize(qint64(192) << 20));  // sparse: quick to make
        }
        core::filecipher::encryptFile(clear, dir.filePath("big.zn4Enc"), "abcd", "big.bin");
        // The clear source is removed, so any copy could only appear on the desktop.
        QFile::remove(clear);
        App().Event_OpenDocument(dir.filePath("big.zn4Enc"));

        QTimer user;
        // Every 5 ms the timer checks the feedback; once its first line reads "Writing File ..."
        // it stops and presses Cancel, during the write.
        connect(&user, &QTimer::timeout, this, [&] {
            if (f.feedback().value(0) != QLatin1String("Writing File ...")) return;
            user.stop();
            QTest::mouseClick(wDecrypt::instance()->pbCancel, Qt::LeftButton);
        });
        user.start(5);
        typeSecretAndReturn("abcd");
        // A stopped timer shows that Cancel was clicked before the decryption ended.
        QVERIFY(!user.isActive());

        // Waits, since the quit may arrive through later events rather than before this line.
        QTRY_COMPARE(f.fakes->desktop->quits, 1);
        QVERIFY(f.fakes->messages->shown.isEmpty());
        QCOMPARE(f.desktopFiles(), QStringList());
        QFile::remove(dir.filePath("big.zn4Enc"));
    }

    void secondDocumentReplacesTheFirst() {
        // A file that is not encrypted opens the prompt too; its secret stays when the second
        // document replaces it.
        App().Event_OpenDocument(fixtures + "/meeting.txt");
        QTest::keyClicks(wDecrypt::instance()->edtSecret, "abcd");
        App().Event_OpenDocument(fixtures + "/meeting.zn4Enc");
        QCOMPARE(App().pOpenedFile, fixtures + "/meeting.zn4Enc");
        QCOMPARE(wDecrypt::instance()->edtSecret->text(), QStringLiteral("abcd"));
        QVERIFY(wDecrypt::instance()->pbContinue->isEnabled());
    }
};

ZANDREL_TEST(DocumentModeFlow);
#include "tst_DocumentModeFlow.moc"
