/*
 * Drives the main window's drop list the way a user would: files arrive as drag-enter and drop
 * events on its viewport, rows are read back as item texts, and the batch starts from BevelButton1
 * or from sEncryptBatch. Each test begins with setUp and an emptied list, and cleanup shows the
 * window again and empties the list before tearDown. Results are judged by the Desktop listing,
 * the warnings shown, the feedback lines (newest first) and the content got by decrypting a
 * Desktop file back.
 */
#include <sys/inotify.h>
#include <unistd.h>

#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "platform/PendingFile.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/workbench/WorkbenchFixture.h"

namespace {
// The warning every batch row that is no readable file gets: a folder, the root folder and a file
// removed after it was dropped all produce exactly this text.
const QString k1001 = QStringLiteral(
    "Encryption Warning: 1001\nYou Attempted an Unsupported Operation ...\nDid You Attempt to "
    "Encrypt a Bundle ?");
}  // namespace

// Files dropped onto the drop list, and the batch that encrypts them all to the Desktop.
class DropListBatch : public QObject {
    Q_OBJECT
    WorkbenchFixture f;
    // Lives as long as the test object, so files made by one test are still there in the next;
    // QTemporaryDir removes it with its contents on destruction.
    QTemporaryDir dir;

    QString file(const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        WorkbenchFixture::write(path, content);
        return path;
    }

    // Drops the URLs onto the list as the window system delivers them.
    void drop(const QList<QUrl>& urls) {
        // Both events point at this mime data; it outlives them because sendEvent delivers
        // synchronously.
        QMimeData data;
        data.setUrls(urls);
        QWidget* target = f.window->lstDrop->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        // A refused drag enter fails the test and returns from this helper, so the drop below is
        // never sent.
        QVERIFY(enter.isAccepted());
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
    void drop(const QStringList& paths) {
        QList<QUrl> urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        drop(urls);
    }

    // Visible text only; the full path sits in each item's Qt::UserRole data, as
    // droppedFilesBecomeRows checks.
    QStringList rows() const {
        QStringList texts;
        for (int i = 0; i < f.window->lstDrop->count(); ++i)
            texts << f.window->lstDrop->item(i)->text();
        return texts;
    }

    // Decrypts a Desktop file back, to see which input it came from.
    QByteArray decrypted(const QString& name) {
        // Removing an earlier result first keeps a stale back.bin from passing the comparison when
        // this decryption writes nothing.
        const QString back = dir.filePath("back.bin");
        QFile::remove(back);
        // One open answer and one save answer, in the order the decryption's dialogs come: the
        // Desktop file to read, then where the clear bytes go.
        f.fakes->fileDialogs->openAnswers << f.desktop() + name;
        f.fakes->fileDialogs->saveAnswers << back;
        f.window->sDecryptBinaryFile();
        return WorkbenchFixture::read(back);
    }

private slots:
    void init() {
        f.setUp();
        f.window->lstDrop->clear();
    }
    void cleanup() {
        f.window->show();  // after a test that closed it
        f.window->lstDrop->clear();
        f.tearDown();
    }

    // A second drop adds to the rows instead of replacing them, and the newest feedback line
    // counts the whole list: 3 + 2 = 5.
    void droppedFilesBecomeRows() {
        const QString a = file("a.txt", "A"), b = file("b.doc", "B"), c = file("c", "C");
        drop(QStringList{a, b, c});
        QCOMPARE(rows(), (QStringList{"a.txt", "b.doc", "c"}));
        QCOMPARE(f.window->lstDrop->item(1)->data(Qt::UserRole).toString(), b);
        QCOMPARE(f.feedback(), QStringList{"Files Added for Batch Encryption: 3"});
        drop(QStringList{a, b});
        QCOMPARE(rows().size(), 5);
        QCOMPARE(f.feedback().first(), QStringLiteral("Files Added for Batch Encryption: 5"));
    }

    void onlyFilesAreTaken() {
        const QString a = file("a.txt", "A");
        // With a web URL first nothing is added, though a file follows; with a file first every
        // local file is added, the web URL skipped, and a file dropped twice gives two rows.
        drop(QList<QUrl>{QUrl("https://zandrel.example/x"), QUrl::fromLocalFile(a)});
        QVERIFY(rows().isEmpty());
        drop(QList<QUrl>{QUrl::fromLocalFile(a), QUrl("https://zandrel.example/x"),
                         QUrl::fromLocalFile(a)});
        QCOMPARE(rows(), (QStringList{"a.txt", "a.txt"}));
    }

    void doubleClickRemovesTheRow() {
        drop(QStringList{file("a.txt", "A"), file("b.txt", "B"), file("c.txt", "C")});
        const int before = f.fakes->messages->shown.size() + f.feedback().size();
        QListWidget* list = f.window->lstDrop;
        // The centre of row 1's rectangle, so both clicks land on the second row whatever the row
        // height.
        const QRect second = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(rows(), (QStringList{"a.txt", "c.txt"}));
        // The sum taken before the clicks proves the removal added neither a message nor a
        // feedback line.
        QCOMPARE(f.fakes->messages->shown.size() + f.feedback().size(), before);
    }

    // Names that share their part before the first "." all survive, and so does a file
    // that was on the Desktop before; a folder warns, and the batch goes on.
    void batchEncryptsEveryRowToTheDesktop() {
        // Set for this run and set back to FALSE, FALSE before the decryptions below; the spoken
        // announcement checked further down comes under this setting.
        mGeneralSettings::sSavePrefs(QStringLiteral("FALSE"), QStringLiteral("TRUE"));
        // A file already holding a.zn4Enc makes a.txt and a.doc, which share the part "a", take
        // the next free names in drop order: a (2), then a (3).
        WorkbenchFixture::write(f.desktop() + "a.zn4Enc", "already there");
        drop(QStringList{file("a.txt", "first"), file("a.doc", "second"), dir.path(),
                         file("c.txt", "third")});
        // Cleared so only the batch's own lines are compared.
        f.window->lstFeedback->clear();
        f.window->BevelButton1->click();

        QCOMPARE(f.desktopFiles(),
                 (QStringList{"a (2).zn4Enc", "a (3).zn4Enc", "a.zn4Enc", "c.zn4Enc"}));
        QCOMPARE(WorkbenchFixture::read(f.desktop() + "a.zn4Enc"), QByteArray("already there"));
        QCOMPARE(f.fakes->messages->explanations(), QStringList{k1001});
        // Newest first: c's three lines, then the folder's lone Reading line with no Writing after
        // it, then a.doc's and a.txt's.
        QCOMPARE(f.feedback(),
                 (QStringList{"Finished: c.zn4Enc", "Writing File ...", "Reading File ...",
                              "Reading File ...", "Finished: a (3).zn4Enc", "Writing File ...",
                              "Reading File ...", "Finished: a (2).zn4Enc", "Writing File ...",
                              "Reading File ..."}));
        // The folder counts as one of the four rows, and the batch leaves every row in the list.
        QCOMPARE(f.window->pBatchCount, 4);
        QCOMPARE(rows().size(), 4);
        // QTRY polls the event loop because the announcement may come after the click has
        // returned.
        QTRY_COMPARE(f.fakes->speech->spoken, QStringList{"Encrypshun Complete"});

        mGeneralSettings::sSavePrefs(QStringLiteral("FALSE"), QStringLiteral("FALSE"));
        // Decrypting back shows which input went where: a.txt, dropped first, holds a (2).
        QCOMPARE(decrypted("a (2).zn4Enc"), QByteArray("first"));
        QCOMPARE(decrypted("a (3).zn4Enc"), QByteArray("second"));
        QCOMPARE(decrypted("c.zn4Enc"), QByteArray("third"));
    }

    // The window keeps its turns while the Desktop is synced after the batch's last file,
    // however long that takes.
    void windowTurnsWhileTheBatchNamesAreSynced() {
        drop(QStringList{file("a.txt", "first"), file("b.txt", "second")});
        auto folderSync =
            platform::PendingFile::holdNextForTesting(platform::PendingFile::Step::FolderSync);
        int heldTurns = 0;
        QTimer whileSyncing;
        // A zero-interval timer fires only while the event loop turns, so a tick that finds the
        // hold reached proves sEncryptBatch kept the loop turning while held; the same tick
        // releases it so the batch can end.
        QObject::connect(&whileSyncing, &QTimer::timeout, [&] {
            if (!folderSync.reached()) return;
            ++heldTurns;
            folderSync.release();
        });
        whileSyncing.start(0);
        f.window->sEncryptBatch();
        QVERIFY(heldTurns > 0);
        QCOMPARE(f.desktopFiles(), (QStringList{"a.zn4Enc", "b.zn4Enc"}));
        QVERIFY(f.fakes->messages->shown.isEmpty());
    }

    // A folder is a row like any file; the batch warns for it and opens no dialog.
    void foldersStayInBatchMode_data() {
        QTest::addColumn<bool>("root");
        QTest::newRow("folder") << false;
        QTest::newRow("root folder, which has no name") << true;
    }
    void foldersStayInBatchMode() {
        QFETCH(bool, root);
        // QFileInfo("/").fileName() is empty, so the root's row shows the path "/" itself; another
        // folder shows its last component.
        const QString folder = root ? QStringLiteral("/") : dir.path();
        drop(QStringList{folder});
        QCOMPARE(rows(), QStringList{root ? folder : QFileInfo(folder).fileName()});
        f.window->sEncryptBatch();
        QCOMPARE(f.fakes->messages->explanations(), QStringList{k1001});
        QVERIFY(f.fakes->fileDialogs->opened.isEmpty());
        QCOMPARE(f.window->pBatchCount, 1);
    }

    void batchWhoseLastFileFailsIsNotAnnounced() {
        mGeneralSettings::sSavePrefs(QStringLiteral("FALSE"), QStringLiteral("TRUE"));
        const QString gone = file("gone.txt", "G");
        drop(QStringList{file("a.txt", "A"), gone});
        // Removed after it became a row, so the batch meets a missing last file: a.txt is still
        // encrypted and the missing one draws k1001.
        QFile::remove(gone);
        f.window->sEncryptBatch();
        QCOMPARE(f.fakes->messages->explanations(), QStringList{k1001});
        QCOMPARE(f.desktopFiles(), QStringList{"a.zn4Enc"});
        // 100 ms of event-loop time gives a late announcement its chance before checking that
        // nothing was spoken.
        QTest::qWait(100);
        QVERIFY(f.fakes->speech->spoken.isEmpty());
        mGeneralSettings::sSavePrefs(QStringLiteral("FALSE"), QStringLiteral("FALSE"));
    }

    void batchWithoutDesktopWarnsForEachFile() {
        const QString kWrite = QStringLiteral("Problem Opening File for WRITE ...");
        drop(QStringList{file("a.txt", "A"), file("b.txt", "B")});
        f.window->lstFeedback->clear();
        const QString desktop = f.desktop();
        // With the Desktop gone each file reads, fails to open its output with kWrite, and no
        // Writing line follows; the batch does not make the folder again.
        QVERIFY(QDir(desktop).removeRecursively());
        f.window->sEncryptBatch();
        QCOMPARE(f.fakes->messages->explanations(), (QStringList{kWrite, kWrite}));
        QCOMPARE(f.feedback(), (QStringList{"Reading File ...", "Reading File ..."}));
        QVERIFY(f.window->pw1->isHidden());
        QVERIFY(!QFileInfo::exists(desktop));
        QDir().mkpath(desktop);
    }

    // A close or a quit while a batch runs stops the file in progress, which leaves nothing;
    // no later row is started (its file is never opened), the finished file stays whole, and
    // the window's close follows.
    void closingOrQuittingStopsTheBatch_data() {
        QTest::addColumn<bool>("quit");
        QTest::newRow("the window's close") << false;
        // Every quit, the menu's Quit among them, first closes every window.
        QTest::newRow("the application's quit") << true;
    }
    void closingOrQuittingStopsTheBatch() {
        QFETCH(bool, quit);
        const QByteArray small(1000, 's');
        const QString big = dir.filePath("big.bin");
        {
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // qint64(256) << 20 is 256 × 1,048,576 = 268,435,456 bytes; the cast keeps the shift
            // in 64 bits.
            QVERIFY(file.resize(qint64(256) << 20));  // sparse: quick to make, slow to encrypt
        }
        const QString last = file("last.txt", small);
        // Drop order is batch order: first.txt, the big file, then last.txt.
        drop(QStringList{file("first.txt", small), big, last});
        // Any open of the last file, even one given up at once, shows here.
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        // IN_NONBLOCK makes the read below return at once with EAGAIN when no IN_OPEN event was
        // queued.
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(last).constData(), IN_OPEN) >= 0);

        // The close comes while the big file is being written.
        QTimer closer;
        // Polled every 5 ms; with feedback newest first, these three top lines mean first.zn4Enc
        // is finished and the big file has moved on from reading to writing.
        connect(&closer, &QTimer::timeout, this, [&] {
            const QStringList writingBig{"Writing File ...", "Reading File ...",
                                         "Finished: first.zn4Enc"};
            if (f.feedback().mid(0, 3) != writingBig) return;
            closer.stop();
            if (quit) {
                QEvent event(QEvent::Quit);
                QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
            } else {
                f.window->close();
            }
        });
        closer.start(5);
        f.fakes->windowEffects->transitions.clear();
        // The click returns only after the batch has ended, and by then the timer must have fired
        // and stopped itself.
        QTest::mouseClick(f.window->BevelButton1, Qt::LeftButton);
        QVERIFY(!closer.isActive());

        // QTRY because the quit may follow the close later in the event loop.
        QTRY_COMPARE(f.fakes->desktop->quits, 1);
        QVERIFY(f.window->isHidden());
        QCOMPARE(f.fakes->windowEffects->transitions.size(), 1);
        QVERIFY(f.fakes->messages->shown.isEmpty());
        QCOMPARE(f.desktopFiles(), QStringList{"first.zn4Enc"});
        char events[4096];
        // -1 with EAGAIN means no IN_OPEN was queued, so last.txt was never opened.
        const ssize_t opened = ::read(watch, events, sizeof events);
        ::close(watch);
        QVERIFY2(opened < 0 && errno == EAGAIN, "the batch opened a file after the stop");
        // The newest line is still the big file's Writing line: it never finished.
        QCOMPARE(f.feedback().first(), QStringLiteral("Writing File ..."));
        QCOMPARE(decrypted("first.zn4Enc"), small);
        QFile::remove(big);
    }

    void nothingToDo_data() {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<bool>("withRows");
        QTest::addColumn<QStringList>("messages");
        // An empty list with a four-character secret does nothing and says nothing; a
        // three-character secret with a row is refused with the 4-16 characters message, before
        // any file is read.
        QTest::newRow("empty list") << "abcd" << false << QStringList{};
        QTest::newRow("short secret")
            << "abc" << true
            << QStringList{"Please Input a Shared Secret of 4-16 Characters before Proceeding ..."};
    }
    void nothingToDo() {
        QFETCH(QString, secret);
        QFETCH(bool, withRows);
        QFETCH(QStringList, messages);
        if (withRows) drop(QStringList{file("a.txt", "A")});
        f.window->lstFeedback->clear();
        f.window->edtSecret->setText(secret);
        f.window->sEncryptBatch();
        QCOMPARE(f.fakes->messages->explanations(), messages);
        QVERIFY(f.feedback().isEmpty());
        QVERIFY(f.desktopFiles().isEmpty());
    }
};

ZANDREL_TEST(DropListBatch);
#include "tst_DropListBatch.moc"
