/*
 * Checks the three declarations that FileTypes::_Initialize fills in: their names, extensions and
 * Mac type and creator fields, and how each one's matches() judges a file name. The rows show Text
 * matching its extensions whatever their case, the encrypted type matching only names that end in
 * its extension, and Any accepting every name, the empty one included.
 */
#include <QTest>

#include "core/FileTypes.h"
#include "tests/testsupport/TestRegistry.h"

// The three kinds of file the program names.
class FileTypesTable : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test function, so every accessor below reads filled-in
    // declarations.
    void initTestCase() { FileTypes::_Initialize(); }

    void declarations() {
        QCOMPARE(FileTypes::Text().Name, QString("text/plain"));
        QCOMPARE(FileTypes::Text().MacType, QString("TEXT"));
        QCOMPARE(FileTypes::Any().Name, QString("special/any"));
        QCOMPARE(FileTypes::Any().Extensions, QString());
        QCOMPARE(FileTypes::zn4Enc().Extensions, QString(".zn4Enc"));
        QCOMPARE(FileTypes::zn4Enc().MacType, QString("zn4Enc"));
        QCOMPARE(FileTypes::zn4Enc().MacCreator, QString("_a02"));
    }

    void matching_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("txt") << "notes.txt" << true << false;
        QTest::newRow("upper-case CPP") << "MAIN.CPP" << true << false;
        // A text extension earlier in the name does not make the file text.
        QTest::newRow("encrypted") << "notes.txt.zn4Enc" << false << true;
        QTest::newRow("no extension") << "README" << false << false;
        QTest::newRow("empty name") << "" << false << false;
        QTest::newRow("picture") << "photo.jpeg" << false << false;
    }
    void matching() {
        QFETCH(QString, file);
        QFETCH(bool, text);
        QFETCH(bool, encrypted);
        QCOMPARE(FileTypes::Text().matches(file), text);
        QCOMPARE(FileTypes::zn4Enc().matches(file), encrypted);
        QVERIFY(FileTypes::Any().matches(file));
    }
};

ZANDREL_TEST(FileTypesTable);
#include "tst_FileTypesTable.moc"
