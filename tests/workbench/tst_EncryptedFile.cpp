/*
 * Runs single-file encryption and decryption end to end through the main window, with queued
 * dialog answers in place of the user, and through document mode, where App().pOpenedFile names
 * the input and the output goes to the Desktop. Outputs are checked by size, trailer and round
 * trip; failures by the one warning shown, the hidden wheel and an unchanged folder listing.
 * Several tests hold the work at a read or sync step with a testing handle and act from a
 * zero-interval timer, which fires only while the window's event loop turns. Every test runs
 * between setUp and tearDown.
 */
#include <sys/stat.h>

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/FileCipher.h"
#include "platform/PendingFile.h"
#include "tests/testsupport/FileSizeLimit.h"
#include "tests/testsupport/NonRegularFiles.h"
#include "tests/testsupport/PendingFiles.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/workbench/WorkbenchFixture.h"
#include "workbench/FileOperationGuard.h"

namespace {

const QString kRead = QStringLiteral("Problem Opening File for READ ...");
const QString kWrite = QStringLiteral("Problem Opening File for WRITE ...");
const QString kCorrupt = QStringLiteral("The File appears to be Corrupted ...");
const QString kShortSecret =
    QStringLiteral("Please Input a Shared Secret of 4-16 Characters before Proceeding ...");
const QString k1001 = QStringLiteral(
    "Encryption Warning: 1001\nYou Attempted an Unsupported Operation ...\nDid You Attempt to "
    "Encrypt a Bundle ?");
const QString k1002 =
    QStringLiteral("Decryption Warning: 1002\nYou Attempted an Unsupported Operation ...");

// Deterministic bytes (i × 31 + 7) mod 256: byte 0 is 7, byte 1 is 38, byte 9 is 286 − 256 = 30;
// 31 being odd, each run of 256 bytes holds every byte value once.
QByteArray content(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + 7) % 256);
    return bytes;
}

}  // namespace

// Encrypting and decrypting one file through the dialogs, and in document mode.
class EncryptedFile : public QObject {
    Q_OBJECT
    WorkbenchFixture f;
    // Outlives each test, so files from one test can still be there in the next, which is why
    // encryptionFailures removes in.zn4Enc first.
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    // Encrypts `input` through the dialogs into `output`.
    void encrypt(const QString& input, const QString& output) {
        f.fakes->fileDialogs->openAnswers << input;
        f.fakes->fileDialogs->saveAnswers << output;
        // An empty name and path with 0 is the dialog-driven form; the batch form passes a name, a
        // path and 1 and writes to the Desktop.
        f.window->sEncryptBinaryFile(QString(), QString(), 0);
    }
    void decrypt(const QString& input, const QString& output) {
        // An empty answer stands for a cancelled dialog, as the cancel rows of decryptionFailures
        // use.
        f.fakes->fileDialogs->openAnswers << input;
        f.fakes->fileDialogs->saveAnswers << output;
        f.window->sDecryptBinaryFile();
    }
    // The name the last save dialog suggested. A flow that ended before its save dialog (a
    // missing fixture, say) fails the comparison with this marker instead of crashing the test.
    QString lastSuggestedName() const {
        const auto& saved = f.fakes->fileDialogs->saved;
        return saved.isEmpty() ? QStringLiteral("(no save dialog came up)")
                               : saved.last().suggestedName;
    }

private slots:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    // A close of the window while a dialog is up closes the dialog too: that is no cancelled
    // choice to warn about. The operation ends without a word and the close goes ahead.
    void closeWhileADialogIsUpSaysNothing_data() {
        QTest::addColumn<bool>("encrypting");
        QTest::addColumn<bool>("inSaveDialog");
        QTest::newRow("encrypt, open dialog") << true << false;
        QTest::newRow("encrypt, save dialog") << true << true;
        QTest::newRow("decrypt, open dialog") << false << false;
        QTest::newRow("decrypt, save dialog") << false << true;
    }
    void closeWhileADialogIsUpSaysNothing() {
        QFETCH(bool, encrypting);
        QFETCH(bool, inSaveDialog);
        WorkbenchFixture::write(path("notes.txt"), content(1000));
        // A real encrypted file under abcd, so the decrypt rows get as far as their save dialog.
        core::filecipher::encryptFile(path("notes.txt"), path("notes.zn4Enc"), "abcd", "notes.txt");
        auto* dialogs = f.fakes->fileDialogs;
        // Only the open answer is queued for save-dialog rows, so the close comes while the save
        // dialog is up.
        if (inSaveDialog) dialogs->openAnswers << path(encrypting ? "notes.txt" : "notes.zn4Enc");
        bool closed = false;
        // Runs while any dialog is shown; save-dialog rows wait until a save dialog has come up,
        // and closed makes the close happen once.
        dialogs->whileShown = [this, dialogs, inSaveDialog, &closed] {
            if (closed || (inSaveDialog && dialogs->saved.isEmpty())) return;
            closed = true;
            f.window->close();
        };
        if (encrypting)
            f.window->sEncryptBinaryFile(QString(), QString(), 0);
        else
            f.window->sDecryptBinaryFile();
        QTRY_COMPARE(f.fakes->desktop->quits, 1);
        QVERIFY(f.window->isHidden());
        QCOMPARE(f.fakes->messages->explanations(), QStringList{});
        QVERIFY(f.window->pw1->isHidden());
        // The hook is cleared and the window shown again so the next test starts as usual.
        dialogs->whileShown = nullptr;
        f.window->show();
    }

    void roundTripThroughTheDialogs_data() {
        QTest::addColumn<int>("size");
        // 0 to 3 bytes cover the empty file and every Base64 remainder; 1000 and 100001 leave
        // remainders 1 and 2.
        for (int size : {0, 1, 2, 3, 1000, 100001}) QTest::addRow("%d bytes", size) << size;
    }
    void roundTripThroughTheDialogs() {
        QFETCH(int, size);
        WorkbenchFixture::write(path("notes.txt"), content(size));
        f.window->lstFeedback->clear();
        encrypt(path("notes.txt"), path("out.zn4Enc"));
        QCOMPARE(lastSuggestedName(), QStringLiteral("notes.zn4Enc"));
        const QByteArray encrypted = WorkbenchFixture::read(path("out.zn4Enc"));
        // Base64 gives 4 × ceil(size / 3) characters, then a 100-byte trailer: 1000 bytes give 4 ×
        // 334 + 100 = 1436, and 0 bytes the trailer alone, 100.
        QCOMPARE(encrypted.size(), 4 * ((size + 2) / 3) + 100);
        // The trailer is the stored name padded with '*' to 100 bytes: 9 name bytes and 91 stars.
        QVERIFY(encrypted.endsWith("notes.txt" + QByteArray(91, '*')));
        QCOMPARE(f.feedback(),
                 (QStringList{"Finished: notes.zn4Enc", "Writing File ...", "Reading File ..."}));
        QVERIFY(f.window->pw1->isHidden());

        decrypt(path("out.zn4Enc"), path("back.txt"));
        QCOMPARE(lastSuggestedName(), QStringLiteral("notes.txt"));
        QVERIFY(WorkbenchFixture::read(path("back.txt")) == content(size));
        // A decryption starts the list afresh.
        QCOMPARE(f.feedback(),
                 (QStringList{"Finished: notes.txt", "Writing File ...", "Reading File ..."}));
        QVERIFY(f.window->pw1->isHidden());
        QVERIFY(f.fakes->messages->shown.isEmpty());
        // The dialog path never quits the program, unlike document mode.
        QCOMPARE(f.fakes->desktop->quits, 0);
    }

    void fixtureDecryptsUnderItsName() {
        // Names the folder holding the encrypted meeting fixture and its clear text.
        const QString fixtures = qEnvironmentVariable("ZANDREL_FIXTURES");
        decrypt(fixtures + "/meeting.zn4Enc", path("meeting.txt"));
        QCOMPARE(lastSuggestedName(), QStringLiteral("meeting.txt"));
        QCOMPARE(WorkbenchFixture::read(path("meeting.txt")),
                 WorkbenchFixture::read(fixtures + "/meeting.txt"));
    }

    // The names the dialogs suggest on the way in and on the way back.
    void namesThroughTheDialogs_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("encryptedName");
        QTest::addColumn<QString>("restoredName");
        // The encrypted name keeps only the part before the first '.', so a.b.c gives a.zn4Enc and
        // .profile gives .zn4Enc, while the restored name is the whole stored name.
        QTest::newRow("dots") << "a.b.c"
                              << "a.zn4Enc"
                              << "a.b.c";
        // A '*' ends the stored name on the way back, as the trailer pads with '*': x*y.dat
        // restores as x, and *y.dat, with nothing before its star, falls back to decrypted.
        QTest::newRow("star") << "x*y.dat"
                              << "x*y.zn4Enc"
                              << "x";
        QTest::newRow("star first") << "*y.dat"
                                    << "*y.zn4Enc"
                                    << "decrypted";
        QTest::newRow("leading dot") << ".profile"
                                     << ".zn4Enc"
                                     << ".profile";
        // At most 99 characters come back: 99 return whole, 100 and 150 are cut to 99.
        QTest::newRow("99") << QString(99, 'n') << QString(99, 'n') + ".zn4Enc" << QString(99, 'n');
        QTest::newRow("100") << QString(100, 'h') << QString(100, 'h') + ".zn4Enc"
                             << QString(99, 'h');
        QTest::newRow("150") << QString(150, 'l') << QString(150, 'l') + ".zn4Enc"
                             << QString(99, 'l');
        QTest::newRow("non-ASCII")
            << QStringLiteral("Überweisung €.pdf") << QStringLiteral("Überweisung €.zn4Enc")
            << QStringLiteral("Überweisung €.pdf");
        // Control characters and the override become '_' only in the restored name; the suggested
        // encrypted name keeps them.
        QTest::newRow("control characters")
            << QStringLiteral("na\nme\x1b]0;t\x07.txt")
            << QStringLiteral("na\nme\x1b]0;t\x07.zn4Enc") << QStringLiteral("na_me_]0;t_.txt");
        QTest::newRow("right-to-left override")
            << QStringLiteral("report\u202Efdp.exe") << QStringLiteral("report\u202Efdp.zn4Enc")
            << QStringLiteral("report_fdp.exe");
    }
    void namesThroughTheDialogs() {
        QFETCH(QString, name);
        QFETCH(QString, encryptedName);
        QFETCH(QString, restoredName);
        QTemporaryDir folder;
        const QString input = folder.filePath(name);
        WorkbenchFixture::write(input, "some content");
        QVERIFY(QFile::exists(input));
        // Every row encrypts to the same named.zn4Enc, so the restored name can come only from the
        // trailer.
        encrypt(input, path("named.zn4Enc"));
        QCOMPARE(lastSuggestedName(), encryptedName);
        decrypt(path("named.zn4Enc"), path("named.back"));
        QCOMPARE(lastSuggestedName(), restoredName);
        QCOMPARE(WorkbenchFixture::read(path("named.back")), QByteArray("some content"));
        QVERIFY(f.fakes->messages->shown.isEmpty());
    }

    void wrongSecretGivesGarbageSilently() {
        WorkbenchFixture::write(path("plain.txt"), "the meeting is at noon, bring the map");
        encrypt(path("plain.txt"), path("plain.zn4Enc"));
        f.window->edtSecret->setText(QStringLiteral("abce"));
        decrypt(path("plain.zn4Enc"), path("garbage.txt"));
        const QByteArray garbage = WorkbenchFixture::read(path("garbage.txt"));
        // A wrong secret goes unnoticed: 37 bytes, the clear text's length, with different content
        // and no message.
        QCOMPARE(garbage.size(), 37);
        QVERIFY(garbage != "the meeting is at noon, bring the map");
        QVERIFY(f.fakes->messages->shown.isEmpty());
    }

    // Each failure shows one message, hides the wheel, writes nothing and keeps running.
    void decryptionFailures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("fileContent");
        QTest::addColumn<QString>("message");
        QTest::newRow("open cancelled") << "cancel open" << QByteArray() << kRead;
        // A body and a full 100-star trailer, enough for the flow to reach its save dialog.
        QTest::newRow("save cancelled")
            << "cancel save" << QByteArray("QUJD*") + QByteArray(99, '*') << kWrite;
        QTest::newRow("empty file") << "file" << QByteArray() << kCorrupt;
        // 99 bytes, one short of the 100-byte trailer.
        QTest::newRow("shorter than the trailer") << "file" << QByteArray(99, '*') << kCorrupt;
        QTest::newRow("no star") << "file" << QByteArray(300, 'A') << kCorrupt;
        QTest::newRow("body not Base64")
            << "file"
            << "!!!!@@@@####" + core::filecipher::trailerFor("bad.txt") << kCorrupt;
        // A folder as input and an output path under an existing file, which cannot be made, both
        // end in k1002 instead of a dialog warning.
        QTest::newRow("folder") << "folder" << QByteArray() << k1002;
        QTest::newRow("unwritable output")
            << "unwritable" << QByteArray("a") + QByteArray(100, '*') << k1002;
    }
    void decryptionFailures() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, fileContent);
        QFETCH(QString, message);
        // Written for every row, which also makes it the regular file the unwritable row nests its
        // output under.
        WorkbenchFixture::write(path("input.zn4Enc"), fileContent);
        QString input = path("input.zn4Enc");
        QString output = path("output.bin");
        if (kind == "cancel open") input.clear();
        if (kind == "cancel save") output.clear();
        if (kind == "folder") input = dir.path();
        if (kind == "unwritable") output = path("input.zn4Enc/inside");  // under a file
        decrypt(input, output);
        QCOMPARE(f.fakes->messages->explanations(), QStringList{message});
        QVERIFY(f.window->pw1->isHidden());
        QVERIFY(!QFile::exists(path("output.bin")));
        QCOMPARE(f.fakes->desktop->quits, 0);
    }

    void encryptionFailures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("rows");
        // The rows column shows how far each failure got: a cancelled open writes no line, a
        // cancelled save and a folder stop after Reading, an unwritable output after Writing.
        QTest::newRow("open cancelled") << "cancel open" << kRead << QStringList{};
        QTest::newRow("save cancelled")
            << "cancel save" << kWrite << QStringList{"Reading File ..."};
        QTest::newRow("folder") << "folder" << k1001 << QStringList{"Reading File ..."};
        QTest::newRow("unwritable output")
            << "unwritable" << k1001 << QStringList{"Writing File ...", "Reading File ..."};
    }
    void encryptionFailures() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(QStringList, rows);
        WorkbenchFixture::write(path("in.txt"), "content");
        QString input = path("in.txt");
        QString output = path("in.zn4Enc");
        if (kind == "cancel open") input.clear();
        if (kind == "cancel save") output.clear();
        if (kind == "folder") input = dir.path();
        if (kind == "unwritable") output = path("in.txt/inside.zn4Enc");
        // An earlier test may have left in.zn4Enc in the shared directory, which would defeat the
        // check that nothing was written.
        QFile::remove(path("in.zn4Enc"));
        encrypt(input, output);
        QCOMPARE(f.fakes->messages->explanations(), QStringList{message});
        QCOMPARE(f.feedback(), rows);
        QVERIFY(f.window->pw1->isHidden());
        QVERIFY(!QFile::exists(path("in.zn4Enc")));
    }

    void shortSecretTouchesNothing() {
        f.window->edtSecret->setText(QStringLiteral("abc"));
        // Both commands are refused before any dialog opens or any feedback line appears.
        f.window->sEncryptBinaryFile(QString(), QString(), 0);
        f.window->sDecryptBinaryFile();
        QCOMPARE(f.fakes->messages->explanations(), (QStringList{kShortSecret, kShortSecret}));
        QVERIFY(f.fakes->fileDialogs->opened.isEmpty());
        QVERIFY(f.feedback().isEmpty());
    }

    // While a file runs the event loop turns: the wheel shows, and a second command that
    // arrives then is ignored.
    void commandsDuringAFileAreIgnored() {
        // Two chunks: the reader waits after the first until the commands have come.
        const QByteArray big = content(1 << 20);
        WorkbenchFixture::write(path("big.bin"), big);
        bool wheelShown = false;
        int dialogsDuring = -1;
        // reached() tells the reader is waiting after its first chunk; release() lets it go on.
        auto read = core::filecipher::holdNextReadForTesting();
        QTimer whileReading;
        // On the first tick that finds the reader held, records the wheel, tries three commands
        // and counts the dialogs they opened, which must be none.
        QObject::connect(&whileReading, &QTimer::timeout, [&] {
            if (!read.reached()) return;
            whileReading.stop();
            wheelShown = !f.window->pw1->isHidden();
            const qsizetype before = f.fakes->fileDialogs->opened.size();
            f.window->sDecryptBinaryFile();
            f.window->sEncryptBinaryFile(QString(), QString(), 0);
            f.window->sOpenFile();
            dialogsDuring = int(f.fakes->fileDialogs->opened.size() - before);
            read.release();
        });
        whileReading.start(0);
        const int yieldsBefore = f.fakes->desktop->yields;
        encrypt(path("big.bin"), path("big.zn4Enc"));
        // yields must rise during the encryption, showing the loop got turns.
        QVERIFY(f.fakes->desktop->yields > yieldsBefore);
        QVERIFY(wheelShown);
        QCOMPARE(dialogsDuring, 0);
        // Still whole after the commands: 1,048,576 bytes give 4 × 349,526 + 100 = 1,398,204.
        QCOMPARE(QFileInfo(path("big.zn4Enc")).size(), 4 * ((big.size() + 2) / 3) + 100);
        QVERIFY(!FileOperationGuard::running());
    }

    // ---- Document mode: the output goes to the Desktop, the program quits after success.

    void documentModeWritesToTheDesktop() {
        const QString fixtures = qEnvironmentVariable("ZANDREL_FIXTURES");
        // With pOpenedFile set, sDecryptBinaryFile opens no dialog and writes to the Desktop under
        // the stored name.
        App().pOpenedFile = fixtures + "/meeting.zn4Enc";
        f.window->sDecryptBinaryFile();
        QVERIFY(f.fakes->fileDialogs->opened.isEmpty());
        QCOMPARE(WorkbenchFixture::read(f.desktop() + "meeting.txt"),
                 WorkbenchFixture::read(fixtures + "/meeting.txt"));
        QCOMPARE(f.fakes->messages->explanations(),
                 QStringList{"Decrypted File:  meeting.txt\nLocated on Your Desktop ..."});
        QCOMPARE(f.fakes->desktop->quits, 1);

        // Never over a file already there: the first free name, reported as written.
        f.fakes->messages->shown.clear();
        // pOpenedFile is still set, so the same file is decrypted again; meeting.txt is taken, so
        // meeting (2).txt is written.
        f.window->sDecryptBinaryFile();
        QCOMPARE(f.desktopFiles(), (QStringList{"meeting (2).txt", "meeting.txt"}));
        QCOMPARE(f.feedback().value(0), QStringLiteral("Finished: meeting (2).txt"));
        QCOMPARE(f.fakes->messages->explanations(),
                 QStringList{"Decrypted File:  meeting (2).txt\nLocated on Your Desktop ..."});
    }

    // A stored name near the folder's 255-byte limit decrypts again and again: each numbered
    // name is shortened on a character boundary to fit, its extension kept, and a name that is
    // too long from the start is shortened as well. The report names the file written.
    void longStoredNameDecryptsTwice_data() {
        QTest::addColumn<QString>("stored");
        // 62 four-byte sequences plus .bin give 62 × 4 + 4 = 252 bytes; 82 three-byte ones, one
        // two-byte character and .bin give 246 + 2 + 4 = 252; 95 × 3 + 4 = 289 is over 255 from
        // the start.
        QTest::newRow("252 bytes, four each")
            << QString::fromUtf8("\xF0\x9F\x94\x91").repeated(62) + ".bin";
        QTest::newRow("252 bytes, three and two")
            << QString::fromUtf8("\xE6\x96\x87").repeated(82) + QChar(0xE9) + ".bin";
        QTest::newRow("too long at first")
            << QString::fromUtf8("\xE6\x96\x87").repeated(95) + ".bin";
    }
    void longStoredNameDecryptsTwice() {
        QFETCH(QString, stored);
        const QByteArray clearContent = content(5000);
        WorkbenchFixture::write(path("clear"), clearContent);
        core::filecipher::encryptFile(path("clear"), path("long.zn4Enc"), "abcd", stored);
        App().pOpenedFile = path("long.zn4Enc");
        for (int run = 1; run <= 2; ++run) {
            f.fakes->messages->shown.clear();
            f.window->sDecryptBinaryFile();
            QCOMPARE(f.desktopFiles().size(), run);
            // The written name is the newest feedback line after its "Finished: " prefix, and the
            // message must name the same file.
            const QString written = f.feedback().first().mid(QStringLiteral("Finished: ").size());
            QCOMPARE(f.fakes->messages->explanations(),
                     QStringList{"Decrypted File:  " + written + "\nLocated on Your Desktop ..."});
            QVERIFY(written.toUtf8().size() <= 255);
            QVERIFY(written.endsWith(run == 1 ? ".bin" : " (2).bin"));
            // Without .bin (4) or " (2).bin" (8) a prefix of the stored name must remain: for 252
            // bytes a 248-byte stem plus 8 would be 256, so the stem loses whole characters.
            QVERIFY(stored.startsWith(written.left(written.size() - (run == 1 ? 4 : 8))));
            QCOMPARE(WorkbenchFixture::read(f.desktop() + written), clearContent);
        }
    }

    // The stored name comes from the file; whatever it says, the output stays on the Desktop.
    void documentModeKeepsHostileNamesOnTheDesktop_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("written");
        // Folder parts are dropped, leaving escape.txt on the Desktop; ".", ".." and an empty name
        // fall back to decrypted.
        QTest::newRow("parent path") << "../../escape.txt"
                                     << "escape.txt";
        QTest::newRow("absolute") << "/tmp/escape.txt"
                                  << "escape.txt";
        QTest::newRow("dot dot") << ".."
                                 << "decrypted";
        QTest::newRow("dot") << "."
                             << "decrypted";
        QTest::newRow("empty") << ""
                               << "decrypted";
        // Line breaks, a terminal's title sequence (ESC ] ... BEL), DEL and a C1 character.
        QTest::newRow("control characters")
            << QStringLiteral("na\nme\x1b]0;t\x07\x7f\u0085.txt") << "na_me_]0;t___.txt";
        // A right-to-left override would show "reportexe.pdf", and so would every bidirectional
        // control make a name show as another.
        QTest::newRow("right-to-left override")
            << QStringLiteral("report\u202Efdp.exe") << "report_fdp.exe";
        // Twelve controls: the first becomes the '_' after a, the other eleven the run of eleven
        // before c.
        QTest::newRow("bidirectional controls")
            << QStringLiteral(
                   "a\u061Cb\u200E\u200F\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068"
                   "\u2069c.txt")
            << "a_b" + QString(11, '_') + "c.txt";
    }
    void documentModeKeepsHostileNamesOnTheDesktop() {
        QFETCH(QString, stored);
        QFETCH(QString, written);
        // Hand-made file: "hello" under "abcd", then the stored name as its trailer.
        const QByteArray base64 = mCodebaseStd::fEncryptZoneText("hello", "abcd");
        WorkbenchFixture::write(path("hostile.zn4Enc"),
                                base64 + core::filecipher::trailerFor(stored));
        App().pOpenedFile = path("hostile.zn4Enc");
        f.window->sDecryptBinaryFile();
        QCOMPARE(f.desktopFiles(), QStringList{written});
        QCOMPARE(WorkbenchFixture::read(f.desktop() + written), QByteArray("hello"));
        QCOMPARE(f.fakes->messages->explanations(),
                 QStringList{"Decrypted File:  " + written + "\nLocated on Your Desktop ..."});
        // A name that had to change still counts as success and quits.
        QCOMPARE(f.fakes->desktop->quits, 1);
    }

    void documentModeFailuresKeepTheProgramRunning_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("corrupt") << "corrupt" << kCorrupt;
        QTest::newRow("body not Base64") << "not Base64" << kCorrupt;
        QTest::newRow("no Desktop") << "no desktop" << kWrite;
        QTest::newRow("missing document") << "missing" << k1002;
        QTest::newRow("short secret") << "secret" << kShortSecret;
    }
    void documentModeFailuresKeepTheProgramRunning() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QString fixtures = qEnvironmentVariable("ZANDREL_FIXTURES");
        // Each row starts from the good fixture and changes one thing: a clear-text input, a body
        // that is no Base64, a missing document, no Desktop or a short secret.
        App().pOpenedFile = fixtures + "/meeting.zn4Enc";
        if (kind == "corrupt") App().pOpenedFile = fixtures + "/meeting.txt";
        if (kind == "missing") App().pOpenedFile = path("nowhere.zn4Enc");
        if (kind == "not Base64") {
            WorkbenchFixture::write(path("bad.zn4Enc"),
                                    "QUJD!!!!@@@@####" + core::filecipher::trailerFor("bad.txt"));
            App().pOpenedFile = path("bad.zn4Enc");
        }
        const QString desktop = f.desktop();
        if (kind == "no desktop") QVERIFY(QDir(desktop).removeRecursively());
        if (kind == "secret") f.window->edtSecret->setText("abc");
        f.window->sDecryptBinaryFile();
        QCOMPARE(f.fakes->messages->explanations(), QStringList{message});
        QCOMPARE(f.fakes->desktop->quits, 0);
        QVERIFY(f.window->pw1->isHidden());
        // The Desktop is either gone, in the no-desktop row, or empty; it is made again for the
        // next test.
        QVERIFY(!QFileInfo::exists(desktop) || f.desktopFiles().isEmpty());
        QDir().mkpath(desktop);
    }

    // ---- Writing the output: the Desktop (document mode, batch) and the dialogs' choice.

    // A write that fails part-way (here: past a file-size limit, as on a full disk) leaves
    // every file as it was and nothing new, and reports the operation's warning, not success.
    void failingWriteLeavesEveryFileAsItWas_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("message");
        QTest::newRow("encrypting over a chosen file") << "encrypt"
                                                       << "notes.zn4Enc" << k1001;
        QTest::newRow("decrypting over a chosen file") << "decrypt"
                                                       << "notes.txt" << k1002;
        QTest::newRow("document mode") << "document"
                                       << "notes.txt" << k1002;
        QTest::newRow("batch") << "batch"
                               << "notes.zn4Enc" << k1001;
    }
    void failingWriteLeavesEveryFileAsItWas() {
        QFETCH(QString, operation);
        QFETCH(QString, oldName);
        QFETCH(QString, message);
        const QString clear = path("notes.txt"), encrypted = path("notes.zn4Enc");
        // 10000 clear bytes encrypt to 4 × 3334 + 100 = 13,436 bytes, so both directions write
        // past the 8192-byte limit below.
        WorkbenchFixture::write(clear, content(10000));
        core::filecipher::encryptFile(clear, encrypted, "abcd", "notes.txt");
        QTemporaryDir chosen;
        const bool onDesktop = operation == "document" || operation == "batch";
        const QString folder = onDesktop ? f.desktop() : chosen.path() + "/";
        // An existing file under the target name, which must keep its content, with no second
        // entry beside it.
        WorkbenchFixture::write(folder + oldName, "old content");
        {
            // Scoped to this block; the encryption above ran before it.
            testsupport::FileSizeLimit limit(8192);
            if (operation == "encrypt") encrypt(clear, folder + oldName);
            if (operation == "decrypt") decrypt(encrypted, folder + oldName);
            if (operation == "batch") f.window->sEncryptBinaryFile("notes.txt", clear, 1);
            if (operation == "document") {
                App().pOpenedFile = encrypted;
                f.window->sDecryptBinaryFile();
            }
        }
        QCOMPARE(WorkbenchFixture::entries(folder), QStringList{oldName});
        QCOMPARE(WorkbenchFixture::read(folder + oldName), QByteArray("old content"));
        QCOMPARE(f.fakes->messages->explanations(), QStringList{message});
        QVERIFY(f.feedback().filter("Finished: ").isEmpty());
        QCOMPARE(f.fakes->desktop->quits, 0);
        QVERIFY(f.window->pw1->isHidden());
    }

    // A Cancel or Quit once every byte is written, while the file is synced (for as long as it
    // takes, as on a USB stick) and until it takes its name, still leaves nothing: the window
    // has its turns meanwhile, and the old file stays.
    void stopDuringTheFinalSyncLeavesNothing_data() {
        QTest::addColumn<bool>("document");
        QTest::newRow("document mode, to the Desktop") << true;
        QTest::newRow("over a chosen file") << false;
    }
    void stopDuringTheFinalSyncLeavesNothing() {
        QFETCH(bool, document);
        const QByteArray clearContent = content(1000);
        WorkbenchFixture::write(path("notes.txt"), clearContent);
        core::filecipher::encryptFile(path("notes.txt"), path("notes.zn4Enc"), "abcd", "notes.txt");
        QTemporaryDir chosen;
        const QString folder = document ? f.desktop() : chosen.path() + "/";
        if (!document) WorkbenchFixture::write(folder + "out.txt", "old content");
        const QStringList before = WorkbenchFixture::entries(folder);
        bool stopped = false;
        // Holds the output at its Sync step, once its bytes are written and before it takes its
        // name.
        auto sync = platform::PendingFile::holdNextForTesting(platform::PendingFile::Step::Sync);
        QTimer whileSyncing;
        // The stop is asked for only on a held tick when all 1000 clear bytes are in the folder;
        // the hold is released on every held tick so the decryption can go on and see the stop.
        QObject::connect(&whileSyncing, &QTimer::timeout, [&] {
            if (stopped || !sync.reached()) return;
            stopped = testsupport::bytesWrittenInto(folder) == clearContent.size();
            if (stopped) FileOperationGuard::requestStop([] {});
            sync.release();
        });
        whileSyncing.start(0);
        if (document) {
            App().pOpenedFile = path("notes.zn4Enc");
            f.window->sDecryptBinaryFile();
        } else {
            decrypt(path("notes.zn4Enc"), folder + "out.txt");
        }
        QVERIFY(stopped);
        // The listing equals the one taken before: no output and nothing left beside it.
        QCOMPARE(WorkbenchFixture::entries(folder), before);
        if (!document) QCOMPARE(WorkbenchFixture::read(folder + "out.txt"), "old content");
        QVERIFY(f.fakes->messages->shown.isEmpty());
        QVERIFY(f.feedback().filter("Finished: ").isEmpty());
        QCOMPARE(f.fakes->desktop->quits, 0);
    }

    // A chosen output that is no regular file, or a link to one, is not replaced: the warning,
    // and the thing stays as it was with nothing beside it.
    void chosenOutputMustBeARegularFile_data() { testsupport::nonRegularKindRows(); }
    void chosenOutputMustBeARegularFile() {
        QFETCH(QString, kind);
        WorkbenchFixture::write(path("notes.txt"), content(1000));
        core::filecipher::encryptFile(path("notes.txt"), path("notes.zn4Enc"), "abcd", "notes.txt");
        QTemporaryDir chosen;
        // Makes this row's kind of non-regular thing at out, to compare with afterwards.
        const testsupport::NonRegularInPlace thing(kind, chosen.filePath("out"));
        if (!thing.made()) QSKIP("The system does not let this test make it");
        decrypt(path("notes.zn4Enc"), chosen.filePath("out"));
        QCOMPARE(f.fakes->messages->explanations(), QStringList{k1002});
        QVERIFY(thing.unchanged());
    }

    // An input that shrinks or grows while it is read gives no output and the warning.
    void inputChangingWhileReadIsRefused_data() {
        QTest::addColumn<bool>("encrypting");
        QTest::addColumn<bool>("grows");
        QTest::addColumn<QString>("message");
        QTest::newRow("encrypting, shrinks") << true << false << k1001;
        QTest::newRow("encrypting, grows") << true << true << k1001;
        QTest::newRow("decrypting, shrinks") << false << false << k1002;
        QTest::newRow("decrypting, grows") << false << true << k1002;
    }
    void inputChangingWhileReadIsRefused() {
        QFETCH(bool, encrypting);
        QFETCH(bool, grows);
        QFETCH(QString, message);
        // Two chunks on either side; the reader waits after the first until the file changed.
        const QString clear = path("big.bin"), encrypted = path("big.zn4Enc");
        WorkbenchFixture::write(clear, content(1 << 20));
        if (!encrypting) core::filecipher::encryptFile(clear, encrypted, "abcd", "big.bin");
        const QString input = encrypting ? clear : encrypted;
        QTemporaryDir chosen;
        bool changed = false;
        auto read = core::filecipher::holdNextReadForTesting();
        QTimer whileHeld;
        QObject::connect(&whileHeld, &QTimer::timeout, [&] {
            if (!read.reached()) return;
            whileHeld.stop();
            // Changes the input while the reader waits after its first chunk: grows appends four
            // bytes, shrinks halves it, and changed records that it took effect.
            QFile file(input);
            if (grows)
                changed = file.open(QIODevice::Append) && file.write("more") == 4;
            else
                changed = file.resize(file.size() / 2);
            read.release();
        });
        whileHeld.start(0);
        if (encrypting)
            encrypt(input, chosen.filePath("out"));
        else
            decrypt(input, chosen.filePath("out"));
        QVERIFY(changed);
        QCOMPARE(f.fakes->messages->explanations(), QStringList{message});
        // No output at all, not even a partial one, in the chosen folder.
        QCOMPARE(WorkbenchFixture::entries(chosen.path()), QStringList{});
        QVERIFY(f.feedback().filter("Finished: ").isEmpty());
    }

    // A Desktop name is taken when the file is put there: whatever holds it by then, a file
    // another writer made meanwhile, a link or a dangling link, keeps it. The output is a
    // regular file in the Desktop itself, and the report names the file written.
    void desktopNameIsTakenAtTheCommit_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("holder");
        // Six rows: two modes times three holders.
        for (const char* mode : {"document", "batch"}) {
            for (const char* holder : {"written meanwhile", "link", "dangling link"})
                QTest::addRow("%s, %s", mode, holder) << mode << holder;
        }
    }
    void desktopNameIsTakenAtTheCommit() {
        QFETCH(QString, mode);
        QFETCH(QString, holder);
        const QByteArray clearContent = content(1000);
        const QString clear = path("meeting.txt"), encrypted = path("meeting.zn4Enc");
        WorkbenchFixture::write(clear, clearContent);
        core::filecipher::encryptFile(clear, encrypted, "abcd", "meeting.txt");
        const bool document = mode == "document";
        // The name the output wants and the first numbered name it must take instead.
        const QString wanted = document ? "meeting.txt" : "meeting.zn4Enc";
        const QString taken = document ? "meeting (2).txt" : "meeting (2).zn4Enc";
        const QString desktop = f.desktop();
        QTemporaryDir elsewhere;
        const QString planted = elsewhere.filePath("planted.txt");
        // Only the link row gives the link a target; the dangling link points at planted.txt,
        // which is never made.
        if (holder == "link") WorkbenchFixture::write(planted, "theirs");
        if (holder != "written meanwhile") QVERIFY(QFile::link(planted, desktop + wanted));
        // The file waits in its final sync, before it takes its name, until the other writer
        // has been.
        auto sync = platform::PendingFile::holdNextForTesting(platform::PendingFile::Step::Sync);
        // In the written-meanwhile row the callback makes the wanted file; every row releases the
        // held sync there.
        f.whileWriting(desktop, [&] {
            if (holder == "written meanwhile") WorkbenchFixture::write(desktop + wanted, "theirs");
            sync.release();
        });

        if (document) {
            App().pOpenedFile = encrypted;
            f.window->sDecryptBinaryFile();
        } else {
            f.window->sEncryptBinaryFile("meeting.txt", clear, 1);
        }

        QCOMPARE(WorkbenchFixture::entries(desktop), (QStringList{taken, wanted}));
        // A regular file at the numbered name, not a link.
        QVERIFY(QFileInfo(desktop + taken).isFile() && !QFileInfo(desktop + taken).isSymLink());
        // The batch output matches the encrypted file made above byte for byte.
        QVERIFY(WorkbenchFixture::read(desktop + taken) ==
                (document ? clearContent : WorkbenchFixture::read(encrypted)));
        if (holder == "written meanwhile")
            QCOMPARE(WorkbenchFixture::read(desktop + wanted), QByteArray("theirs"));
        // Neither link was followed: the target keeps theirs, and no planted.txt appears for the
        // dangling link.
        QCOMPARE(WorkbenchFixture::entries(elsewhere.path()),
                 holder == "link" ? QStringList{"planted.txt"} : QStringList{});
        QCOMPARE(WorkbenchFixture::read(planted), holder == "link" ? "theirs" : QByteArray());
        QCOMPARE(f.feedback().value(0), "Finished: " + taken);
        // Only document mode reports in a message; the batch shows none.
        QCOMPARE(f.fakes->messages->explanations(),
                 document
                     ? QStringList{"Decrypted File:  " + taken + "\nLocated on Your Desktop ..."}
                     : QStringList{});
    }

    // A decrypted file stored under a name of the pending files' pattern, of today's or of
    // earlier versions (a sender chooses the stored name), is not taken for an abandoned one:
    // it stays on the Desktop through the next start, and one of today's pattern loses its
    // leading dot.
    void decryptedFileSurvivesTheNextStart_data() {
        QTest::addColumn<bool>("todaysPattern");
        QTest::newRow("pattern of earlier versions") << false;
        QTest::newRow("a pending file's name") << true;
    }
    void decryptedFileSurvivesTheNextStart() {
        QFETCH(bool, todaysPattern);
        const QString desktop = f.desktop();
        // A name of the pending files' current form for this folder, or in the other row a name of
        // the earlier form.
        const QString stored = todaysPattern ? testsupport::pendingFileName(desktop)
                                             : QStringLiteral(".Zandrel-abc123");
        QVERIFY(!stored.isEmpty());
        // Only the current form loses its leading dot to '_'; the earlier form is written as it
        // is.
        const QString written = todaysPattern ? "_" + stored.mid(1) : stored;
        const QByteArray clearContent = content(1000);
        WorkbenchFixture::write(path("clear"), clearContent);
        core::filecipher::encryptFile(path("clear"), path("sent.zn4Enc"), "abcd", stored);
        App().pOpenedFile = path("sent.zn4Enc");
        f.window->sDecryptBinaryFile();
        QCOMPARE(f.fakes->messages->explanations(),
                 QStringList{"Decrypted File:  " + written + "\nLocated on Your Desktop ..."});

        // Cleared so the start has no document to decrypt and only the Desktop sweep can act.
        App().pOpenedFile.clear();
        App().Event_Open();
        QCOMPARE(WorkbenchFixture::entries(desktop), QStringList{written});
        QVERIFY(WorkbenchFixture::read(desktop + written) == clearContent);
    }

    // Nothing saved through the dialog is taken away by the next start's sweep: a stored name
    // of a pending file's form is suggested changed, and the file saved under the suggestion
    // stays; the same name typed into the dialog is refused with the warning, nothing written.
    void savedFileSurvivesTheNextStart_data() {
        QTest::addColumn<bool>("typed");
        QTest::newRow("suggested name saved") << false;
        QTest::newRow("pending name typed") << true;
    }
    void savedFileSurvivesTheNextStart() {
        QFETCH(bool, typed);
        // A stored name of the pending form; its suggestion swaps the leading dot for '_'.
        const QString stored = QStringLiteral(".Zandrel-pending-0123456789abcdef-0644");
        const QString suggested = QStringLiteral("_Zandrel-pending-0123456789abcdef-0644");
        const QString desktop = f.desktop();
        const QByteArray clearContent = content(1000);
        WorkbenchFixture::write(path("clear"), clearContent);
        core::filecipher::encryptFile(path("clear"), path("sent.zn4Enc"), "abcd", stored);
        // The user saves on the Desktop, under the name suggested or typed; a new file there
        // takes the mode the name records.
        auto* dialogs = f.fakes->fileDialogs;
        // Queues the save answer only once a save dialog has come up, so it can use the name that
        // dialog suggested.
        dialogs->whileShown = [&] {
            if (!dialogs->saved.isEmpty())
                dialogs->saveAnswers << desktop + (typed ? stored : lastSuggestedName());
        };
        // umask 022 for this decryption only, set back right after so the process keeps its own
        // mask.
        const mode_t mask = ::umask(022);
        f.fakes->fileDialogs->openAnswers << path("sent.zn4Enc");
        f.window->sDecryptBinaryFile();
        ::umask(mask);
        dialogs->whileShown = nullptr;
        const QString saved = typed ? stored : lastSuggestedName();

        App().Event_Open();
        // The file saved under the suggestion survives the start; the typed pending name was
        // refused, so nothing was written.
        QCOMPARE(WorkbenchFixture::entries(desktop), typed ? QStringList{} : QStringList{saved});
        if (!typed) QVERIFY(WorkbenchFixture::read(desktop + saved) == clearContent);
        QCOMPARE(f.fakes->messages->explanations(), typed ? QStringList{k1002} : QStringList{});
        // Both rows were shown the changed name, whatever was typed.
        QCOMPARE(lastSuggestedName(), suggested);
    }
};

ZANDREL_TEST(EncryptedFile);
#include "tst_EncryptedFile.moc"
