/*
 * Checks the main toolbar's items one by one against a table, along with the pictures that the
 * paired buttons share. items_data numbers the rows in table order, and items builds a fresh
 * toolbar for each row. It compares that row's item by position on name, style, enabled state and
 * caption. Push buttons must also carry the caption as text, the help tag as tooltip and an icon,
 * while separators and spaces have no icon. The resources folder comes from the environment once,
 * before any toolbar is built.
 */
#include <QAction>
#include <QTest>

#include "core/Pictures.h"
#include "tests/testsupport/TestRegistry.h"
#include "workbench/tbMain.h"

// The main toolbar's 26 items, in order.
class MainToolbar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Pictures::setResourcesFolder(qEnvironmentVariable("ZANDREL_RESOURCES")); }

    void items_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("helpTag");
        // Styles are kept as int in the table and compared against int(styleOf(item)).
        const int push = tbMain::PushButton, sep = tbMain::Separator, space = tbMain::FlexibleSpace;
        // Every separator and space expects this caption, except sep1, whose caption is empty.
        const QString u = QStringLiteral("Untitled");
        struct Row {
            const char* name;
            int style;
            bool enabled;
            QString caption;
            const char* helpTag;
        };
        // Table order is toolbar order; space2 is the only item expected to be disabled.
        const Row rows[] = {
            {"tooOpen", push, true, "Open", "Open an Encrypted File"},
            {"sep1", sep, true, "", ""},
            {"tooSave", push, true, "Save", "Save an Encrypted File"},
            {"sep2", sep, true, u, ""},
            {"tooEmail", push, true, "Email", "Insert the Encrypted Text into an Email"},
            {"sep3", sep, true, u, ""},
            {"tooClipBoard", push, true, "Clipboard", "Copy the Encrypted Text to the Clipboard"},
            {"sep12", sep, true, u, ""},
            {"space1", space, true, u, ""},
            {"sep4", sep, true, u, ""},
            {"tooDecrypt", push, true, "Decrypt", "Decrypt the Cipher Text"},
            {"sep5", sep, true, u, ""},
            {"tooDecryptB", push, true, "Decrypt File", "Decrypt a File"},
            {"sep13", sep, true, u, ""},
            {"tooEncrypt", push, true, "Encrypt", "Encrypt the Clear Text"},
            {"sep20", sep, true, u, ""},
            {"tooEncryptB", push, true, "Encrypt File", "Encrypt a File"},
            {"sep6", sep, true, u, ""},
            {"space2", space, false, u, ""},
            {"sep7", sep, true, u, ""},
            {"tooSpeak", push, true, "Speak", "Read the Clear Text Aloud"},
            {"sep8", sep, true, u, ""},
            {"tooPrint", push, true, "Print", "Print the Clear Text"},
            {"sep9", sep, true, u, ""},
            {"tooHelp", push, true, "Help", "Zandrel Help"},
            {"sep11", sep, true, u, ""},
        };
        int index = 0;
        for (const Row& row : rows) {
            QTest::newRow(row.name)
                << index++ << QString::fromLatin1(row.name) << row.style << row.enabled
                << row.caption << QString::fromLatin1(row.helpTag);
        }
    }
    void items() {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(int, style);
        QFETCH(bool, enabled);
        QFETCH(QString, caption);
        QFETCH(QString, helpTag);
        tbMain toolbar;
        const QList<QAction*> items = toolbar.actions();
        // The count is checked in every row, so a short toolbar fails here before at(index)
        // reaches past its end.
        QCOMPARE(items.size(), 26);
        const QAction* item = items.at(index);
        QCOMPARE(item->objectName(), name);
        QCOMPARE(int(tbMain::styleOf(item)), style);
        QCOMPARE(item->isEnabled(), enabled);
        QCOMPARE(tbMain::captionOf(item), caption);
        if (style == tbMain::PushButton) {
            QCOMPARE(item->text(), caption);
            QCOMPARE(item->toolTip(), helpTag);
            QVERIFY(!item->icon().isNull());
        } else {
            QVERIFY(item->icon().isNull());
        }
    }

    void pairedButtonsShareTheirPicture() {
        tbMain toolbar;
        QCOMPARE(toolbar.tooDecrypt->icon().cacheKey() == 0, false);
        // The icons are compared as 32-pixel images, so matching pictures pass even when the icon
        // objects differ.
        QCOMPARE(toolbar.tooDecrypt->icon().pixmap(32).toImage(),
                 toolbar.tooDecryptB->icon().pixmap(32).toImage());
        QCOMPARE(toolbar.tooEncrypt->icon().pixmap(32).toImage(),
                 toolbar.tooEncryptB->icon().pixmap(32).toImage());
        // Encrypt and decrypt must differ, so the two equalities above cannot pass merely because
        // every picture is the same.
        QVERIFY(toolbar.tooEncrypt->icon().pixmap(32).toImage() !=
                toolbar.tooDecrypt->icon().pixmap(32).toImage());
    }
};

ZANDREL_TEST(MainToolbar);
#include "tst_MainToolbar.moc"
