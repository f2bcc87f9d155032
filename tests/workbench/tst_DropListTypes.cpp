/*
 * Checks DropList's file-type filter on a bare list: each row tells the list which type to accept,
 * drags one URL onto its viewport and requires that the drag-enter decision, what reaches
 * DropObject and accepts() all agree. FileTypes must be initialised once before any row uses
 * Text() or Any().
 */
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "core/FileTypes.h"
#include "tests/testsupport/TestRegistry.h"
#include "workbench/DropList.h"

// A list takes the files dragged onto it through the file types it was told to accept.
class DropListTypes : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every row, so Text() and Any() are ready when rows compare their Name.
    void initTestCase() { FileTypes::_Initialize(); }

    void dropsGoThroughTheFileType_data() {
        QTest::addColumn<QString>("accepted");  // the accepted type's name; empty: none yet
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("taken");
        const auto file = [](const char* name) {
            return QUrl::fromLocalFile(QStringLiteral("/tmp/") + name);
        };
        QTest::newRow("no type yet") << "" << file("a.txt") << false;
        // Text takes .txt and .CPP regardless of case but not .doc or a name with no extension;
        // Any takes every local file, hidden, encrypted or extensionless, but no web URL.
        QTest::newRow("text: a.txt") << "text/plain" << file("a.txt") << true;
        QTest::newRow("text: B.CPP") << "text/plain" << file("B.CPP") << true;
        QTest::newRow("text: b.doc") << "text/plain" << file("b.doc") << false;
        QTest::newRow("text: no extension") << "text/plain" << file("README") << false;
        QTest::newRow("any: b.doc") << "special/any" << file("b.doc") << true;
        QTest::newRow("any: no extension") << "special/any" << file("README") << true;
        QTest::newRow("any: hidden") << "special/any" << file(".profile") << true;
        QTest::newRow("any: encrypted") << "special/any" << file("a.zn4Enc") << true;
        QTest::newRow("any: not a file")
            << "special/any" << QUrl("https://zandrel.example/a.txt") << false;
    }
    void dropsGoThroughTheFileType() {
        QFETCH(QString, accepted);
        QFETCH(QUrl, url);
        QFETCH(bool, taken);
        DropList list;
        if (accepted == FileTypes::Text().Name) list.AcceptFileDrop(FileTypes::Text());
        if (accepted == FileTypes::Any().Name) list.AcceptFileDrop(FileTypes::Any());
        QList<QUrl> handed;
        // Copies the URLs out; when the drop is refused this never runs and handed stays empty.
        list.DropObject = [&](QDropEvent* event) { handed = event->mimeData()->urls(); };

        QMimeData data;
        data.setUrls({url});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &enter);
        QCOMPARE(enter.isAccepted(), taken);
        // The drop is sent even after a refused drag enter, and it must still not reach
        // DropObject.
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &drop);
        QCOMPARE(handed, taken ? QList<QUrl>{url} : QList<QUrl>());
        QCOMPARE(list.accepts(url), taken);
    }
};

ZANDREL_TEST(DropListTypes);
#include "tst_DropListTypes.moc"
