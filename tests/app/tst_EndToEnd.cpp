/*
 * Drives the started application through each listed toolbar button and menu item, checking each
 * by its effect. initTestCase starts the program once and fills a table of named commands, each an
 * optional setup and a required check. The toolbar and menu rows map an action's object name to a
 * command name, and both go through run. run resets the message fake and both text fields, calls
 * prepare, triggers the action, records any message boxes shown and then calls check.
 * noStrayMessages runs last, after both tables, and checks the message boxes recorded across every
 * row.
 */
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/Startup.h"
#include "core/Menu.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/FileBytes.h"
#include "tests/testsupport/TestRegistry.h"
#include "update/UpdateChecker.h"
#include "windows/wAbout.h"
#include "windows/wGeneralSettings.h"
#include "windows/wHelp.h"
#include "workbench/GhostField.h"
#include "workbench/tbMain.h"
#include "workbench/wMain.h"

using testsupport::readFile;

namespace {
// The cipher text that kClear encrypts to under the secret "abcd" set in initTestCase; the
// encrypt, decrypt, open and clipboard checks all compare against this pair.
const QString kCipher = QStringLiteral("bUquwdpL+KPBiFw=");
const QString kClear = QStringLiteral("hello world");

}  // namespace

// The program as a user meets it: started the real way, then every toolbar button and every
// menu item used once, each checked by what it did.
class EndToEnd : public QObject {
    Q_OBJECT
    testsupport::FakeServices fakes;
    QTemporaryDir scratch;
    wMain* window = nullptr;
    // Folder of the input files (cipher, meeting.txt, meeting.zn4Enc); it is empty when the
    // variable is unset, and every file-based command then fails.
    const QString fixtures = qEnvironmentVariable("ZANDREL_FIXTURES");
    QString out;

    // What one command needs before it runs, and what it must have done.
    struct Command {
        // May be null: run calls it only when set.
        std::function<void()> prepare;
        // Always called by run, so every entry must set it.
        std::function<void()> check;
    };
    // Keyed by command name and shared by toolbar and menu rows. A row whose name is missing gets
    // a default Command with an empty check, and calling that throws.
    QHash<QString, Command> commands;
    // Every message box that any command showed, by the item that was used.
    QStringList messagesSeen;

    // Both fields are refilled before prepare, so each command starts from the known pair no
    // matter what the row before it left behind. prepare runs last so it can empty a field, and
    // the check can then tell the command refilled it.
    void run(QAction* item, const Command& command) {
        // A null action means the object name in the row's table matched nothing.
        QVERIFY(item);
        fakes.messages->shown.clear();
        window->edtClearText->setText(kClear);
        window->edtCipherText->setText(kCipher);
        if (command.prepare) command.prepare();
        item->trigger();
        // Boxes are recorded before check and accumulate over all rows; noStrayMessages reads the
        // total.
        for (const auto& box : fakes.messages->shown)
            messagesSeen << item->objectName() + QStringLiteral(": ") + box.message +
                                QLatin1Char(' ') + box.explanation;
        command.check();
    }

private slots:
    void initTestCase() {
        // Points the update check at a local port where no update server is expected, so the
        // "updates" row expects the unavailable report.
        update::setUpdateFolder(QUrl(QStringLiteral("http://127.0.0.1:1/autoupdate/")));
        app::startUp({QStringLiteral("zandrel")});
        window = wMain::instance();
        // The secret that pairs kClear with kCipher.
        window->edtSecret->setText(QStringLiteral("abcd"));
        out = scratch.path() + QLatin1Char('/');

        commands["open"] = {[&] {
                                window->edtCipherText->setText(QString());
                                fakes.fileDialogs->openAnswers << fixtures + "/cipher";
                            },
                            [&] { QCOMPARE(window->edtCipherText->Text(), kCipher); }};
        commands["save"] = {
            [&] { fakes.fileDialogs->saveAnswers << out + "cipher"; },
            [&] {
                // Saving wraps the cipher text in an xMessage element, so the check looks for it
                // there rather than comparing the whole file.
                QVERIFY(readFile(out + "cipher")
                            .contains("<xMessage>" + kCipher.toLatin1() + "</xMessage>"));
                // Removed so a later save row cannot pass on an earlier row's file.
                QFile::remove(out + "cipher");
            }};
        commands["email"] = {nullptr, [&] {
                                 const QString url =
                                     fakes.desktop->urls.last().toString(QUrl::FullyEncoded);
                                 QVERIFY(url.startsWith("mailto:"));
                                 // FullyEncoded turns kCipher's '+' into %2B and '=' into %3D
                                 // inside the mailto URL.
                                 QVERIFY(url.contains("bUquwdpL%2BKPBiFw%3D"));
                             }};
        // Cleared first, so the check proves this copy and not an earlier one.
        commands["clipboard"] = {[&] { fakes.desktop->clipboard.clear(); },
                                 [&] { QCOMPARE(fakes.desktop->clipboard, kCipher); }};
        commands["decrypt"] = {[&] { window->edtClearText->setText(QString()); },
                               [&] { QCOMPARE(window->edtClearText->Text(), kClear); }};
        commands["encrypt"] = {[&] { window->edtCipherText->setText(QString()); },
                               [&] { QCOMPARE(window->edtCipherText->Text(), kCipher); }};
        commands["decryptFile"] = {
            [&] {
                fakes.fileDialogs->openAnswers << fixtures + "/meeting.zn4Enc";
                fakes.fileDialogs->saveAnswers << out + "meeting.txt";
            },
            [&] {
                QCOMPARE(readFile(out + "meeting.txt"), readFile(fixtures + "/meeting.txt"));
                QFile::remove(out + "meeting.txt");
            }};
        commands["encryptFile"] = {[&] {
                                       // Set to a nonzero value so the check can see that
                                       // encrypting a file reset the counter to 0.
                                       window->pBatchCount = 3;
                                       fakes.fileDialogs->openAnswers << fixtures + "/meeting.txt";
                                       fakes.fileDialogs->saveAnswers << out + "m.zn4Enc";
                                   },
                                   [&] {
                                       QCOMPARE(window->pBatchCount, 0);
                                       // The last 100 bytes hold the source name padded with '*':
                                       // "meeting.txt" is 11 bytes, plus 89 stars makes 100.
                                       QCOMPARE(readFile(out + "m.zn4Enc").right(100),
                                                "meeting.txt" + QByteArray(89, '*'));
                                       QFile::remove(out + "m.zn4Enc");
                                   }};
        commands["speak"] = {[&] { fakes.speech->spoken.clear(); },
                             [&] { QTRY_VERIFY(fakes.speech->spoken.contains(kClear)); }};
        commands["print"] = {[&] {
                                 // The old PDF is removed first so a stale file cannot satisfy the
                                 // "%PDF" check.
                                 fakes.printing->pdfPath = out + "print.pdf";
                                 QFile::remove(out + "print.pdf");
                             },
                             [&] { QVERIFY(readFile(out + "print.pdf").startsWith("%PDF")); }};
        // The toolbar and the menu each open the help window, so it is closed before each.
        commands["help"] = {[&] {
                                if (wHelp::exists()) wHelp::instance()->hide();
                            },
                            [&] { QVERIFY(wHelp::exists() && wHelp::instance()->isVisible()); }};
        commands["preferences"] = {nullptr, [&] {
                                       QVERIFY(wGeneralSettings::exists());
                                       QVERIFY(wGeneralSettings::instance()->isVisible());
                                   }};
        commands["about"] = {nullptr,
                             [&] { QVERIFY(wAbout::exists() && wAbout::instance()->isVisible()); }};
        commands["updates"] = {
            nullptr, [&] {
                // Exactly one box, the update check's own report, and no second warning.
                QCOMPARE(fakes.messages->shown.size(), 1);
                QVERIFY(fakes.messages->shown[0].message.contains("Currently Unavailable ..."));
            }};
        commands["feedback"] = {nullptr, [&] {
                                    QCOMPARE(
                                        fakes.desktop->urls.last(),
                                        QUrl("mailto:zandrel.m-2.0.0-feedback@zandrel.example"));
                                }};
        commands["website"] = {
            nullptr,
            [&] { QCOMPARE(fakes.desktop->urls.last(), QUrl("https://zandrel.example/")); }};
    }

    void toolbar_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("command");
        // Each pair is the action's object name and the key of its entry in commands.
        const char* rows[][2] = {{"tooOpen", "open"},       {"tooSave", "save"},
                                 {"tooEmail", "email"},     {"tooClipBoard", "clipboard"},
                                 {"tooDecrypt", "decrypt"}, {"tooDecryptB", "decryptFile"},
                                 {"tooEncrypt", "encrypt"}, {"tooEncryptB", "encryptFile"},
                                 {"tooSpeak", "speak"},     {"tooPrint", "print"},
                                 {"tooHelp", "help"}};
        // The row is named after the action, so a failure names the button.
        for (const auto& row : rows) QTest::newRow(row[0]) << row[0] << row[1];
    }
    void toolbar() {
        QFETCH(QString, item);
        QFETCH(QString, command);
        // Only actions that are children of tbMain1 are found; anything else yields null and fails
        // in run.
        run(window->tbMain1->findChild<QAction*>(item), commands.value(command));
    }

    void menu_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("command");
        const char* rows[][2] = {{"VmrPreferences", "preferences"},
                                 {"FileCheckForUpdates", "updates"},
                                 {"HelpSendFeedback", "feedback"},
                                 {"HelpVisitOurWebsite", "website"},
                                 {"HelpAboutZandrel", "about"},
                                 {"HelpZandrelHelp", "help"},
                                 {"FileOpen", "open"},
                                 {"FileSave", "save"},
                                 {"FilePrintClearText", "print"},
                                 {"FileSpeakClearText", "speak"},
                                 {"SendCopytoClipboard", "clipboard"},
                                 {"SendCopytoEmail", "email"},
                                 {"EncryptionDecrypttheCipherText", "decrypt"},
                                 {"EncryptionEncrypttheClearText", "encrypt"},
                                 {"EncryptionEncryptaBinaryFile", "encryptFile"},
                                 {"EncryptionDecryptaBinaryFile", "decryptFile"}};
        for (const auto& row : rows) QTest::newRow(row[0]) << row[0] << row[1];
    }
    void menu() {
        QFETCH(QString, item);
        QFETCH(QString, command);
        // mMenu looks the item up by the same object name used as the row name.
        run(mMenu::instance().item(item), commands.value(command));
    }

    // Nothing above needed a message box beyond the update check's own report.
    void noStrayMessages() {
        // Qt runs test slots in the order they are declared, so this sees the boxes from every
        // toolbar and menu row. Of all those rows, only FileCheckForUpdates may have shown one.
        QCOMPARE(messagesSeen.size(), 1);
        QVERIFY2(messagesSeen.first().startsWith(QStringLiteral("FileCheckForUpdates: ")),
                 qPrintable(messagesSeen.join(QLatin1Char('\n'))));
    }
};

ZANDREL_TEST(EndToEnd);
#include "tst_EndToEnd.moc"
