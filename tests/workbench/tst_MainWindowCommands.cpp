/*
 * Drives the main window's commands through the dispatch by item name, through clicks on the
 * toolbar and through menu items. Results are seen only through what the fake services record:
 * explanations shown, clipboard text and opened URLs. The window is taken once, after the
 * application has opened. Before every test the fakes are cleared and a three-character secret and
 * a fixed cipher text are set. With those, encrypt and decrypt stop at the short-secret message,
 * while copying needs only the cipher text.
 */
#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <optional>

#include "core/Menu.h"
#include "core/Zandrel.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/TestRegistry.h"
#include "workbench/FileOperationGuard.h"
#include "workbench/GhostField.h"
#include "workbench/tbMain.h"
#include "workbench/wMain.h"

namespace {
// The explanation expected whenever a command needs the secret, since the secret set in init is
// only three characters.
const QString kShortSecret =
    QStringLiteral("Please Input a Shared Secret of 4-16 Characters before Proceeding ...");
}

// The toolbar's dispatch by item name and the menu items bound to the window.
class MainWindowCommands : public QObject {
    Q_OBJECT
    testsupport::FakeServices fakes;
    // Shared by every test; only the fields reset in init start each test fresh.
    wMain* window = nullptr;

private slots:
    void initTestCase() {
        // The window instance is fetched only after Event_Open has run.
        App().Event_Open();
        window = wMain::instance();
    }

    void init() {
        fakes.messages->shown.clear();
        fakes.desktop->clipboard.clear();
        window->edtSecret->setText(QStringLiteral("abc"));
        // The text that clipboard commands are expected to copy unchanged.
        window->edtCipherText->setText(QStringLiteral("bUquwdpL+KPBiFw="));
    }

    // Names are compared whole, ignoring case; the first match wins and others do nothing.
    void dispatch_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("tooClipBoard") << "tooClipBoard" << QStringList{} << "bUquwdpL+KPBiFw=";
        QTest::newRow("any case") << "TOOENCRYPT" << QStringList{kShortSecret} << "";
        QTest::newRow("tooDecrypt") << "tooDecrypt" << QStringList{kShortSecret} << "";
        // tooEncryptBX reaching nothing shows that tooEncryptB does not match on a prefix.
        QTest::newRow("not a prefix") << "tooEncryptBX" << QStringList{} << "";
        QTest::newRow("separator") << "sep4" << QStringList{} << "";
        QTest::newRow("flexible space") << "space1" << QStringList{} << "";
    }
    void dispatch() {
        QFETCH(QString, name);
        QFETCH(QStringList, messages);
        QFETCH(QString, clipboard);
        window->tbMain1_Action(name);
        QCOMPARE(fakes.messages->explanations(), messages);
        QCOMPARE(fakes.desktop->clipboard, clipboard);
    }

    // A click reaches the dispatch with the clicked item.
    void clickOnTheToolbar() {
        window->tbMain1->tooClipBoard->trigger();
        QCOMPARE(fakes.desktop->clipboard, QStringLiteral("bUquwdpL+KPBiFw="));
    }

    // A single-file encryption starts a new count, whatever an earlier batch left; while a
    // file operation (a batch) runs, the command is ignored and the batch keeps its count.
    void singleFileEncryptionResetsTheBatchCount_data() {
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<bool>("operationRunning");
        QTest::newRow("toolbar") << false << false;
        QTest::newRow("menu") << true << false;
        QTest::newRow("toolbar, during a batch") << false << true;
        QTest::newRow("menu, during a batch") << true << true;
    }
    void singleFileEncryptionResetsTheBatchCount() {
        QFETCH(bool, fromMenu);
        QFETCH(bool, operationRunning);
        // The guard exists only for this row and is destroyed when it ends, so later rows see no
        // operation running.
        std::optional<FileOperationGuard> running;
        if (operationRunning) running.emplace();
        // Seven stands for a count left over by an earlier batch.
        window->pBatchCount = 7;
        if (fromMenu)
            mMenu::instance().item(QStringLiteral("EncryptionEncryptaBinaryFile"))->trigger();
        else
            window->tbMain1->tooEncryptB->trigger();
        QCOMPARE(window->pBatchCount, operationRunning ? 7 : 0);
        QCOMPARE(fakes.messages->explanations(),
                 operationRunning ? QStringList{} : QStringList{kShortSecret});
    }

    void menuItemsReachTheWindow() {
        mMenu::instance().item(QStringLiteral("SendCopytoClipboard"))->trigger();
        QCOMPARE(fakes.desktop->clipboard, QStringLiteral("bUquwdpL+KPBiFw="));
        mMenu::instance().item(QStringLiteral("HelpVisitOurWebsite"))->trigger();
        QCOMPARE(fakes.desktop->urls.last(), QUrl(QStringLiteral("https://zandrel.example/")));
        // Called directly, the website handler reports true.
        QVERIFY(window->_HelpVisitOurWebsite_Action());
    }
};

ZANDREL_TEST(MainWindowCommands);
#include "tst_MainWindowCommands.moc"
