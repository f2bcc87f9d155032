#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/QtFileDialogs.h"
#include "tests/testsupport/FileDialogProbe.h"
#include "tests/testsupport/TestRegistry.h"

// The real open and save dialogs show the request's title, prompt, folder and suggested name; a
// save dialog asks before it names a file that exists.
class FileDialogs : public QObject {
    Q_OBJECT
    QTemporaryDir folder;

private slots:
    void showsTheRequest_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("inFolder");
        QTest::newRow("open") << false << false;
        QTest::newRow("open in a folder") << false << true;
        QTest::newRow("save") << true << false;
        QTest::newRow("save in a folder") << true << true;
    }
    void showsTheRequest() {
        QFETCH(bool, save);
        QFETCH(bool, inFolder);
        platform::FileDialogRequest request;
        request.title = QStringLiteral("Select Encrypted File");
        request.prompt = QStringLiteral("Zandrel Go");
        request.suggestedName = QStringLiteral("cipher");
        if (inFolder) request.initialDirectory = folder.path();
        platform::QtFileDialogs dialogs;
        QString chosen = QStringLiteral("not asked");

        const testsupport::ShownFileDialog shown = testsupport::cancelFileDialog(
            [&] { chosen = save ? dialogs.saveFile(request) : dialogs.openFile(request); });

        QVERIFY(shown.shown);
        QCOMPARE(shown.title, request.title);
        QCOMPARE(shown.prompt, request.prompt);
        QCOMPARE(shown.name, request.suggestedName);
        if (inFolder) QCOMPARE(shown.directory, QDir(folder.path()).absolutePath());
        QCOMPARE(chosen, QString());  // cancelled
    }

    // The user takes the suggested name in Qt's own dialog. Replacing needs a Yes; No goes back
    // to the dialog, at the chosen name, as the question of Qt's own dialog did.
    void replaceQuestion_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<int>("dialogs");  // how often the dialog showed
        QTest::addColumn<bool>("chosen");
        QTest::newRow("a new name") << false << QMessageBox::NoButton << 1 << true;
        QTest::newRow("an existing file, Yes") << true << QMessageBox::Yes << 1 << true;
        QTest::newRow("an existing file, No, then cancel") << true << QMessageBox::No << 2 << false;
    }
    void replaceQuestion() {
        QFETCH(bool, exists);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(int, dialogs);
        QFETCH(bool, chosen);
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        // The user types a name in another folder than the one suggested.
        const QDir dir(folder.path());
        QVERIFY(dir.mkpath(QStringLiteral("suggested")) && dir.mkpath(QStringLiteral("chosen")));
        const QString suggested = dir.absoluteFilePath(QStringLiteral("suggested/cipher"));
        const QString path = dir.absoluteFilePath(QStringLiteral("chosen/mine"));
        QFile::remove(path);
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        platform::FileDialogRequest request;
        request.title = QStringLiteral("Save Encrypted File");
        request.suggestedName = QStringLiteral("cipher");
        request.initialDirectory = QFileInfo(suggested).absolutePath();

        // The user at whatever comes up: types the name the first time the dialog shows, cancels
        // it after that, and answers the question.
        int shown = 0;
        QStringList names;
        QStringList questions;
        const QWidget* last = nullptr;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            QWidget* up = QApplication::activeModalWidget();
            if (!up || !up->isVisible() || up == last) return;
            last = up;
            if (auto* dialog = qobject_cast<QFileDialog*>(up)) {
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                names << dialog->directory().absoluteFilePath(name->text());
                // From a turn of its own: what the key starts may wait in a loop, and the user
                // must still see what comes up meanwhile.
                if (++shown == 1)
                    QTimer::singleShot(0, name, [name, path] {
                        name->setText(path);
                        QTest::keyClick(name, Qt::Key_Return);
                    });
                else
                    dialog->reject();
            } else if (auto* box = qobject_cast<QMessageBox*>(up)) {
                questions << box->windowTitle() + '|' + box->text() + '|' +
                                 box->defaultButton()->text();
                box->button(answer)->click();
            }
        });
        user.start(10);
        const QString result = platform::QtFileDialogs().saveFile(request);

        QCOMPARE(shown, dialogs);
        // After No the dialog comes back where the user was, at the name typed.
        QCOMPARE(names, QStringList{suggested} + QStringList(dialogs - 1, path));
        const QString question =
            "Save Encrypted File|mine already exists.\nDo you want to replace it?|&No";
        QCOMPARE(questions, exists ? QStringList{question} : QStringList());
        QCOMPARE(result, chosen ? path : QString());
    }
};

ZANDREL_TEST(FileDialogs);
#include "tst_FileDialogs.moc"
