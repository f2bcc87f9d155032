#include <sys/stat.h>
#include <QApplication>
#include <QCursor>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "platform/QtFileDialogs.h"
#include "tests/testsupport/BytesRead.h"
#include "tests/testsupport/FileDialogProbe.h"
#include "tests/testsupport/FileSizeLimit.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/workbench/WorkbenchFixture.h"
#include "workbench/CipherTextFormat.h"
#include "workbench/GhostField.h"

// The cipher-text file: the pane saved as two tagged lines and opened again.
class CipherTextFile : public QObject {
    Q_OBJECT
    WorkbenchFixture f;
    QTemporaryDir dir;
    // The largest cipher-text file Save writes and Open reads, as the README states it.
    static constexpr qint64 kBound = 4 * 1024 * 1024;

    void fill(GhostField* pane, const QString& text) {
        pane->clearFocus();
        pane->setText(text);
    }

private slots:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void fixtureOpensIntoThePane() {
        fill(f.window->edtClearText, "clear stays");
        f.fakes->fileDialogs->openAnswers << qEnvironmentVariable("ZANDREL_FIXTURES") + "/cipher";
        f.window->sOpenFile();
        QCOMPARE(f.window->edtCipherText->realText(), QStringLiteral("bUquwdpL+KPBiFw="));
        QCOMPARE(f.window->xHeader, QString());
        QCOMPARE(f.window->xMessage, QStringLiteral("bUquwdpL+KPBiFw="));
        QCOMPARE(f.window->edtClearText->realText(), QStringLiteral("clear stays"));
        QVERIFY(f.feedback().isEmpty());
        const auto& request = f.fakes->fileDialogs->opened.first();
        QCOMPARE(request.title, QStringLiteral("Select Encrypted File"));
        QCOMPARE(request.prompt, QStringLiteral("Zandrel Open"));
    }

    // What the user sees in the real dialogs: the title, the prompt and the name "cipher".
    void realDialogs_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("open") << false << "Select Encrypted File"
                              << "Zandrel Open";
        QTest::newRow("save") << true << "Save Encrypted File"
                              << "Zandrel Save";
    }
    void realDialogs() {
        QFETCH(bool, save);
        QFETCH(QString, title);
        QFETCH(QString, prompt);
        fill(f.window->edtCipherText, "bUquwdpL+KPBiFw=");
        // The real dialogs in place of the fake ones; the fixture puts the old services back.
        platform::services().fileDialogs = std::make_unique<platform::QtFileDialogs>();
        f.fakes->fileDialogs = nullptr;

        const testsupport::ShownFileDialog shown = testsupport::cancelFileDialog(
            [&] { save ? f.window->sSaveFile() : f.window->sOpenFile(); });

        QVERIFY(shown.shown);
        QCOMPARE(shown.title, title);
        QCOMPARE(shown.prompt, prompt);
        QCOMPARE(shown.name, QStringLiteral("cipher"));
        QCOMPARE(f.window->edtCipherText->realText(), QStringLiteral("bUquwdpL+KPBiFw="));
        QVERIFY(f.fakes->messages->shown.isEmpty());
    }

    // Whatever the pane holds when Save accepts it comes back exactly, the file keeping the
    // pane's text between the tags as it stands.
    void saveAndOpenRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QByteArray wrapped = QByteArray(200, '\x5a').toBase64();
        for (qsizetype i = 76; i < wrapped.size(); i += 77) wrapped.insert(i, '\n');
        QTest::newRow("base64") << "bUquwdpL+KPBiFw=";
        QTest::newRow("non-ASCII") << "clé ünïcode";
        QTest::newRow("line breaks") << "first\nsecond\nthird";
        QTest::newRow("CR LF") << "first\r\nsecond\r\n";
        QTest::newRow("wrapped Base64") << QString::fromLatin1(wrapped + '\n');
        QTest::newRow("line break at either end") << "\nbUquwdpL+KPBiFw=\n";
        QTest::newRow("line breaks only") << "\n\n";
        QTest::newRow("blanks around lines") << "  first \n\n\t second  ";
        QTest::newRow("line separator") << "first\u2028second";
        QTest::newRow("tags inside") << "a</xMessage>\n<xMessage>b</xMessage>\nc</xMessage>";
    }
    void saveAndOpenRoundTrip() {
        QFETCH(QString, text);
        const QString path = dir.filePath("cipher");
        fill(f.window->edtCipherText, text);
        const QString held = f.window->edtCipherText->realText();
        f.fakes->fileDialogs->saveAnswers << path;
        f.window->sSaveFile();
        const auto& request = f.fakes->fileDialogs->saved.last();
        QCOMPARE(request.suggestedName, QStringLiteral("cipher"));
        QCOMPARE(request.title, QStringLiteral("Save Encrypted File"));
        QCOMPARE(request.prompt, QStringLiteral("Zandrel Save"));
        QCOMPARE(WorkbenchFixture::read(path),
                 ("<xHeader></xHeader>\n<xMessage>" + held + "</xMessage>\n").toUtf8());

        fill(f.window->edtCipherText, "something else");
        f.fakes->fileDialogs->openAnswers << path;
        f.window->sOpenFile();
        QVERIFY(f.fakes->messages->shown.isEmpty());
        QCOMPARE(f.window->edtCipherText->realText(), held);
        QCOMPARE(f.window->xMessage, held);
    }

    // Files of other writers: the two-line layout opens as it always did; a file that is no
    // cipher-text file is refused with a warning, the pane unchanged.
    void openingOtherFiles_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");  // null: refused
        const QString refused;
        QTest::newRow("CR LF line ends")
            << QByteArray("<xHeader>from elsewhere</xHeader>\r\n<xMessage>abc</xMessage>\r\n")
            << "abc";
        QTest::newRow("CR line ends")
            << QByteArray("<xHeader></xHeader>\r<xMessage>abc</xMessage>\r") << "abc";
        // A saved multi-line cipher text whose line ends a transfer made CR LF; the pane shows
        // its line breaks as its own.
        QTest::newRow("multi-line message, CR LF line ends")
            << QByteArray("<xHeader></xHeader>\r\n<xMessage>first\r\nsecond</xMessage>\r\n")
            << "first\nsecond";
        QTest::newRow("no last line end")
            << QByteArray("<xHeader></xHeader>\n<xMessage>abc</xMessage>") << "abc";
        QTest::newRow("lines after the second")
            << QByteArray("<xHeader></xHeader>\n<xMessage>abc</xMessage>\nmore\n") << "abc";
        QTest::newRow("blanks around the tags")
            << QByteArray("<xHeader></xHeader>\n  <xMessage> abc </xMessage>  \n") << " abc ";
        QTest::newRow("empty message")
            << QByteArray("<xHeader></xHeader>\n<xMessage></xMessage>\n") << "";
        QTest::newRow("no closing tag")
            << QByteArray("<xHeader></xHeader>\n<xMessage>abc\ndef\n") << refused;
        QTest::newRow("closing tag before the opening one")
            << QByteArray("<xHeader></xHeader>\nabc</xMessage><xMessage>\n") << refused;
        QTest::newRow("no header tag")
            << QByteArray("header\n<xMessage>abc</xMessage>\n") << refused;
        QTest::newRow("header line only") << QByteArray("<xHeader></xHeader>\n") << refused;
        QTest::newRow("both tags on one line")
            << QByteArray("<xHeader></xHeader><xMessage>abc</xMessage>\n") << refused;
        QTest::newRow("empty file") << QByteArray() << refused;
        QTest::newRow("plain text") << QByteArray("Dear Sir,\nthe text.\n") << refused;
    }
    void openingOtherFiles() {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString path = dir.filePath("other");
        WorkbenchFixture::write(path, content);
        fill(f.window->edtCipherText, "keep me");
        f.fakes->fileDialogs->openAnswers << path;
        f.window->sOpenFile();
        if (message.isNull()) {
            QCOMPARE(f.fakes->messages->explanations(),
                     QStringList{"O1: An Error Occurred Opening Text Input Stream ..."});
            QCOMPARE(f.window->edtCipherText->realText(), QStringLiteral("keep me"));
            return;
        }
        QVERIFY(f.fakes->messages->shown.isEmpty());
        QCOMPARE(f.window->edtCipherText->realText(), message);
    }

    // A save that fails part-way (past a file-size limit, as on a full disk) warns and leaves
    // the folder as it was: an older file whole, no half file.
    void failingWriteLeavesTheFolderAsItWas_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("over an existing file") << true;
        QTest::newRow("new file") << false;
    }
    void failingWriteLeavesTheFolderAsItWas() {
        QFETCH(bool, existing);
        QTemporaryDir folder;
        const QString path = folder.filePath("cipher");
        if (existing) WorkbenchFixture::write(path, "old content");
        fill(f.window->edtCipherText, QString(10000, u'Q'));
        f.fakes->fileDialogs->saveAnswers << path;
        {
            testsupport::FileSizeLimit limit(8192);
            f.window->sSaveFile();
        }
        QCOMPARE(f.fakes->messages->explanations(),
                 QStringList{"S1: An Error Occurred Writing Text Output Stream ..."});
        QCOMPARE(WorkbenchFixture::entries(folder.path()),
                 existing ? QStringList{"cipher"} : QStringList{});
        QCOMPARE(WorkbenchFixture::read(path), existing ? "old content" : QByteArray());
    }

    // The cipher text of 256 KiB of clear text is one line of 341 KiB, far past any piece a
    // line is read in (64 KiB per line of a settings file); it opens whole.
    void largeCipherTextOpens() {
        QByteArray clear(256 << 10, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(clear.data()), clear.size() / 4);
        const QByteArray cipher = clear.toBase64();
        const QString path = dir.filePath("large");
        WorkbenchFixture::write(path, "<xHeader></xHeader>\n<xMessage>" + cipher + "</xMessage>\n");
        f.fakes->fileDialogs->openAnswers << path;
        f.window->sOpenFile();
        QVERIFY(f.fakes->messages->shown.isEmpty());
        QCOMPARE(f.window->edtCipherText->realText(), QString::fromLatin1(cipher));
    }

    // The largest cipher text Save allows makes a file of exactly the bound, which opens again
    // whole, under the busy cursor while the pane lays it out; one byte more is refused before
    // any dialog, the text stays in the pane and nothing is written. Shown at a smaller bound in
    // place of the stated one, which Save and Open share: a pane takes seconds to lay out 4 MiB.
    void largestSavedFileOpensAgain_data() {
        QTest::addColumn<qint64>("over");
        QTest::newRow("largest") << qint64(0);
        QTest::newRow("one byte over") << qint64(1);
    }
    void largestSavedFileOpensAgain() {
        QFETCH(qint64, over);
        QCOMPARE(CipherTextFormat::kMaxFileSize, kBound);
        const qint64 bound = 64 * 1024;
        const CipherTextFormat::BoundForTesting smaller(bound);
        QTemporaryDir folder;
        const QString path = folder.filePath("largest");
        const qint64 frame = QByteArray("<xHeader></xHeader>\n<xMessage></xMessage>\n").size();
        QString text(bound - frame + over, u'Q');
        for (qsizetype i = 0; i < text.size(); i += 97) text[i] = QChar(char16_t(u'a' + i % 26));
        fill(f.window->edtCipherText, text);
        f.fakes->fileDialogs->saveAnswers << path;
        f.window->sSaveFile();
        if (over) {
            QCOMPARE(f.fakes->messages->explanations(),
                     QStringList{"S2: The Encrypted Text Is Too Large to Save as a File ...\n"
                                 "Please Use Copy to Clipboard to Keep the Encrypted Text ..."});
            QVERIFY(f.fakes->fileDialogs->saved.isEmpty());
            QCOMPARE(WorkbenchFixture::entries(folder.path()), QStringList{});
            QCOMPARE(f.window->edtCipherText->realText(), text);
            return;
        }
        QVERIFY(f.fakes->messages->shown.isEmpty());
        QCOMPARE(QFileInfo(path).size(), bound);

        fill(f.window->edtCipherText, "something else");
        QList<const QCursor*> cursors;
        const auto watch = connect(f.window->edtCipherText, &QPlainTextEdit::textChanged,
                                   [&] { cursors << QApplication::overrideCursor(); });
        f.fakes->fileDialogs->openAnswers << path;
        f.window->sOpenFile();
        disconnect(watch);
        QVERIFY(f.fakes->messages->shown.isEmpty());
        QVERIFY(f.window->edtCipherText->realText() == text);  // no 64 KiB dump on a mismatch
        QVERIFY(!cursors.isEmpty());
        for (const QCursor* cursor : cursors) {
            QVERIFY(cursor);
            QCOMPARE(cursor->shape(), Qt::WaitCursor);
        }
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // A file larger than the bound is refused at once, unread: counted by the bytes this
    // process reads, whatever the file's size.
    void oversizedFileRefusedUnread_data() {
        QTest::addColumn<qint64>("size");
        QTest::newRow("one byte over the bound") << kBound + 1;
        QTest::newRow("600 MB") << qint64(600) * 1000 * 1000;
    }
    void oversizedFileRefusedUnread() {
        QFETCH(qint64, size);
        const QString path = dir.filePath("oversized");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<xHeader></xHeader>\n<xMessage>");
            QVERIFY(file.resize(size));  // a hole: made at once, no disk used
        }
        fill(f.window->edtCipherText, "keep me");
        f.fakes->fileDialogs->openAnswers << path;
        const qint64 read = testsupport::bytesRead();
        f.window->sOpenFile();
        QVERIFY(testsupport::bytesRead() - read < 64 << 10);
        QCOMPARE(f.fakes->messages->explanations(),
                 QStringList{"O1: An Error Occurred Opening Text Input Stream ..."});
        QCOMPARE(f.window->edtCipherText->realText(), QStringLiteral("keep me"));
    }

    void failures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("save with the caption showing")
            << "caption" << QStringList{"Please Enter Encrypted Text to Proceed ..."} << 0;
        QTest::newRow("save cancelled") << "cancel save" << QStringList{} << 1;
        QTest::newRow("open cancelled") << "cancel open" << QStringList{} << 1;
        QTest::newRow("cannot create")
            << "unwritable" << QStringList{"S1: An Error Occurred Writing Text Output Stream ..."}
            << 1;
        QTest::newRow("cannot open")
            << "missing" << QStringList{"O1: An Error Occurred Opening Text Input Stream ..."} << 1;
        QTest::newRow("folder")
            << "folder" << QStringList{"O1: An Error Occurred Opening Text Input Stream ..."} << 1;
        QTest::newRow("pipe") << "pipe"
                              << QStringList{"O1: An Error Occurred Opening Text Input Stream ..."}
                              << 1;
        // The next start's sweep would take a file of that name away without a word.
        QTest::newRow("pending file's name typed")
            << "pending" << QStringList{"S1: An Error Occurred Writing Text Output Stream ..."}
            << 1;
    }
    void failures() {
        QFETCH(QString, kind);
        QFETCH(QStringList, messages);
        QFETCH(int, dialogs);
        fill(f.window->edtCipherText, kind == "caption" ? QString() : QStringLiteral("keep me"));
        if (kind == "caption" || kind == "cancel save") f.window->sSaveFile();
        if (kind == "unwritable") {
            f.fakes->fileDialogs->saveAnswers << dir.filePath("no/such/folder/cipher");
            f.window->sSaveFile();
        }
        if (kind == "pending") {
            const QString chosen = dir.filePath(".Zandrel-pending-0123456789abcdef-0644");
            f.fakes->fileDialogs->saveAnswers << chosen;
            f.window->sSaveFile();
            QVERIFY(!QFileInfo::exists(chosen));
        }
        if (kind == "cancel open") f.window->sOpenFile();
        if (kind == "missing" || kind == "folder" || kind == "pipe") {
            QString chosen = dir.filePath("absent");
            if (kind == "folder") chosen = dir.path();
            if (kind == "pipe") {
                chosen = dir.filePath("pipe");
                QFile::remove(chosen);
                QCOMPARE(::mkfifo(QFile::encodeName(chosen).constData(), 0600), 0);
            }
            f.fakes->fileDialogs->openAnswers << chosen;
            f.window->sOpenFile();
        }
        QCOMPARE(f.fakes->messages->explanations(), messages);
        QCOMPARE(f.fakes->fileDialogs->saved.size() + f.fakes->fileDialogs->opened.size(), dialogs);
        QCOMPARE(f.window->edtCipherText->realText(),
                 kind == "caption" ? QString() : QStringLiteral("keep me"));
    }
};

ZANDREL_TEST(CipherTextFile);
#include "tst_CipherTextFile.moc"
