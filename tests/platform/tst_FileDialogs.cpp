#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "platform/QtFileDialogs.h"
#include "tests/testsupport/FileDialogProbe.h"
#include "tests/testsupport/TestRegistry.h"

// The real open and save dialogs show the request's title, prompt, folder and suggested name.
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
};

ZANDREL_TEST(FileDialogs);
#include "tst_FileDialogs.moc"
