/*
 * Checks the pictures that load on first use: Pictures::setResourcesFolder picks the folder, and
 * each accessor returns a pointer to a pixmap read from there, or null while the file is missing.
 * After the first success, every later call returns that same pointer. QtTest runs the slots in
 * the order they are declared. missingFileIsRetried depends on this, since it must reach printer
 * before anything has cached it. The installed pictures come from a folder named by an environment
 * variable; the second test loads from it, and the first copies a file out of it.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "core/Pictures.h"
#include "tests/testsupport/TestRegistry.h"

namespace {
using Accessor = const QPixmap* (*)();
// Every load from the installed pictures depends on this variable being set when the suite runs.
QString installed() {
    return qEnvironmentVariable("ZANDREL_RESOURCES");
}
}  // namespace

// The ten pictures: read from the Resources folder on first use, masked, and kept.
class PictureResources : public QObject {
    Q_OBJECT
private slots:
    // Runs first, while nothing is cached: a missing file gives nothing and is tried again.
    void missingFileIsRetried() {
        // The temporary folder starts empty and is removed when the test ends, so printer has
        // nothing to load at first.
        QTemporaryDir folder;
        Pictures::setResourcesFolder(folder.path());
        QVERIFY(!Pictures::printer());
        // A second null shows the failure was not remembered: each call looks for the file again.
        QVERIFY(!Pictures::printer());
        // Only the picture goes in, with no mask file beside it, which is why the result below has
        // no alpha.
        QVERIFY(QFile::copy(installed() + "/printer.png", folder.filePath("printer.png")));
        const QPixmap* printer = Pictures::printer();
        QVERIFY(printer);
        QVERIFY(!printer->hasAlpha());  // no mask file: the picture comes unmasked
        QCOMPARE(Pictures::printer(), printer);
    }

    // Accessors travel through the table as void* and are cast back to Accessor before the call;
    // each row gives the expected side of its square picture.
    void everyPictureLoadsOnceWithItsMask_data() {
        QTest::addColumn<void*>("accessor");
        QTest::addColumn<int>("size");
        QTest::newRow("Zn4") << reinterpret_cast<void*>(&Pictures::Zn4) << 64;
        QTest::newRow("lock") << reinterpret_cast<void*>(&Pictures::lock) << 32;
        QTest::newRow("unlock") << reinterpret_cast<void*>(&Pictures::unlock) << 32;
        QTest::newRow("speaker") << reinterpret_cast<void*>(&Pictures::speaker) << 32;
        QTest::newRow("createemail") << reinterpret_cast<void*>(&Pictures::createemail) << 32;
        QTest::newRow("copytoclipboard")
            << reinterpret_cast<void*>(&Pictures::copytoclipboard) << 32;
        QTest::newRow("openfile") << reinterpret_cast<void*>(&Pictures::openfile) << 32;
        QTest::newRow("savefile") << reinterpret_cast<void*>(&Pictures::savefile) << 32;
        QTest::newRow("help") << reinterpret_cast<void*>(&Pictures::help) << 32;
    }
    void everyPictureLoadsOnceWithItsMask() {
        QFETCH(void*, accessor);
        QFETCH(int, size);
        // The first test pointed the store at a temporary folder, so each row points it back at
        // the installed pictures.
        Pictures::setResourcesFolder(installed());
        const auto picture = reinterpret_cast<Accessor>(accessor);
        const QPixmap* first = picture();
        QVERIFY(first);
        QCOMPARE(first->size(), QSize(size, size));
        QCOMPARE(picture(), first);
        // Corners are masked away; the middle of every picture is drawn.
        const QImage image = first->toImage();
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        // For a 32-pixel picture this samples pixel (16, 16); for the 64-pixel one it samples (32,
        // 32).
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }

    // An empty folder name falls back to the default: the Resources folder inside the parent of
    // the executable's folder, for example /x/bin gives /x/Resources.
    void defaultFolderIsBesideTheExecutablesFolder() {
        Pictures::setResourcesFolder(QString());
        QDir expected(QCoreApplication::applicationDirPath());
        expected.cdUp();
        QCOMPARE(Pictures::resourcesFolder(), expected.filePath("Resources"));
    }
};

ZANDREL_TEST(PictureResources);
#include "tst_PictureResources.moc"
