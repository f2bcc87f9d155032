/*
 * Checks the menu bar that mMenu::instance() builds: the order and object names of its actions,
 * the texts, shortcuts and menu roles of chosen items, its separators, and that installOn gives
 * each window its own bar holding the same QMenu objects. The later tests put a line edit or text
 * edit in a shown window and wait for it to take focus. They then trigger Edit items through
 * item(name) and compare the widget's text and the clipboard, while FakeServices stands in for the
 * desktop so that Quit can be counted.
 */
#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <functional>

#include "core/Menu.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/TestRegistry.h"

// The one menu bar: five menus, 35 items, shared by every window that installs it.
class MenuBar : public QObject {
    Q_OBJECT
private slots:
    // Every other test reaches the bar through instance(), so they all rely on two calls handing
    // back the same object.
    void sameInstanceEveryTime() { QCOMPARE(&mMenu::instance(), &mMenu::instance()); }

    void itemsInBuildingOrder() {
        // Each menu's own name comes just before its items, so the 35 names include the five menu
        // titles, and item() must find those as well.
        const QStringList names{"FileMenu",
                                "FileCheckForUpdates",
                                "FileOpen",
                                "FileSave",
                                "UntitledSeparator1",
                                "FileSpeakClearText",
                                "FilePrintClearText",
                                "UntitledSeparator2",
                                "FileQuit",
                                "EditMenu",
                                "EditUndo",
                                "UntitledMenu1",
                                "EditCut",
                                "EditCopy",
                                "EditPaste",
                                "EditClear",
                                "UntitledMenu0",
                                "EditSelectAll",
                                "SendMenu",
                                "SendCopytoEmail",
                                "SendCopytoClipboard",
                                "EncryptionMenu",
                                "EncryptionDecrypttheCipherText",
                                "EncryptionDecryptaBinaryFile",
                                "UntitledSeparator3",
                                "EncryptionEncrypttheClearText",
                                "EncryptionEncryptaBinaryFile",
                                "HelpMenu",
                                "HelpAboutZandrel",
                                "VmrPreferences",
                                "HelpSendFeedback",
                                "UntitledSeparator",
                                "HelpVisitOurWebsite",
                                "UntitledSeparator0",
                                "HelpZandrelHelp"};
        QCOMPARE(mMenu::instance().itemNames(), names);
        for (const QString& name : names) {
            QAction* action = mMenu::instance().item(name);
            QVERIFY2(action, qPrintable(name));
            QCOMPARE(action->objectName(), name);
        }
        // An unknown name gives a null action, not a new one.
        QVERIFY(!mMenu::instance().item("NoSuchItem"));
        QStringList titles;
        for (QMenu* menu : mMenu::instance().menus()) titles << menu->title();
        QCOMPARE(titles, (QStringList{"&File", "&Edit", "Send", "Encryption", "Help"}));
        // Each menu holds its items in order, separators included.
        QStringList fileItems;
        for (QAction* action : mMenu::instance().menu("FileMenu")->actions())
            fileItems << action->objectName();
        // names.mid(1, 8) takes FileCheckForUpdates through FileQuit, the eight entries after the
        // FileMenu title, so the title's own action is not among the menu's actions.
        QCOMPARE(fileItems, names.mid(1, 8));
        // Seven actions: five Help items plus the two separators between them.
        QCOMPARE(mMenu::instance().menu("HelpMenu")->actions().size(), 7);
    }

    void textsShortcutsAndRoles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<int>("role");
        // Qt uses these menu roles to place items where the platform expects them, so the quit,
        // about, preferences and updates rows pin each role.
        QTest::newRow("quit") << "FileQuit"
                              << "&Quit" << QKeySequence("Ctrl+Q") << int(QAction::QuitRole);
        QTest::newRow("undo") << "EditUndo"
                              << "&Undo" << QKeySequence("Ctrl+Z") << int(QAction::NoRole);
        QTest::newRow("cut") << "EditCut"
                             << "Cu&t" << QKeySequence("Ctrl+X") << int(QAction::NoRole);
        QTest::newRow("copy") << "EditCopy"
                              << "&Copy" << QKeySequence("Ctrl+C") << int(QAction::NoRole);
        QTest::newRow("paste") << "EditPaste"
                               << "&Paste" << QKeySequence("Ctrl+V") << int(QAction::NoRole);
        // Delete is the only Edit item here with no shortcut.
        QTest::newRow("delete") << "EditClear"
                                << "&Delete" << QKeySequence() << int(QAction::NoRole);
        QTest::newRow("select all")
            << "EditSelectAll"
            << "Select &All" << QKeySequence("Ctrl+A") << int(QAction::NoRole);
        QTest::newRow("updates") << "FileCheckForUpdates"
                                 << "Check For Updates ..." << QKeySequence()
                                 << int(QAction::ApplicationSpecificRole);
        QTest::newRow("about") << "HelpAboutZandrel"
                               << "About Zandrel" << QKeySequence() << int(QAction::AboutRole);
        QTest::newRow("preferences")
            << "VmrPreferences"
            << "Preferences" << QKeySequence() << int(QAction::PreferencesRole);
        QTest::newRow("plain") << "EncryptionDecryptaBinaryFile"
                               << "Decrypt a File" << QKeySequence() << int(QAction::NoRole);
        // A menu's title action keeps the TextHeuristicRole, while plain items are set to NoRole.
        QTest::newRow("title") << "EncryptionMenu"
                               << "Encryption" << QKeySequence() << int(QAction::TextHeuristicRole);
    }
    void textsShortcutsAndRoles() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QKeySequence, shortcut);
        QFETCH(int, role);
        QAction* action = mMenu::instance().item(name);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->shortcut(), shortcut);
        QCOMPARE(int(action->menuRole()), role);
        // The title row shows that even a menu's own action is not a separator.
        QVERIFY(!action->isSeparator());
    }

    // Seven entries, including both named UntitledMenu, must be separators, whatever their names
    // say.
    void separators() {
        for (const char* name :
             {"UntitledSeparator1", "UntitledSeparator2", "UntitledMenu1", "UntitledMenu0",
              "UntitledSeparator3", "UntitledSeparator", "UntitledSeparator0"}) {
            QAction* action = mMenu::instance().item(name);
            QVERIFY2(action->isSeparator(), name);
            QVERIFY(action->shortcut().isEmpty());
            QVERIFY(action->text().isEmpty());  // a "-" would show in some styles
        }
    }

    void windowsShareTheMenus() {
        QMainWindow first, second;
        mMenu::instance().installOn(&first);
        mMenu::instance().installOn(&second);
        // Each window gets a bar of its own.
        QVERIFY(first.menuBar() != second.menuBar());
        for (QMainWindow* window : {&first, &second}) {
            QList<QMenu*> menus;
            for (QAction* action : window->menuBar()->actions()) menus << action->menu();
            // The menus inside each bar are the same QMenu objects, in the same order, so a change
            // to an item shows in every window.
            QCOMPARE(menus, mMenu::instance().menus());
        }
    }

    // The Edit items act on the text field that has the focus; Quit asks the desktop to quit.
    void editItemsActOnTheFocusedField() {
        // Stands in for the desktop, so triggering Quit can be counted on fakes.desktop.
        testsupport::FakeServices fakes;
        QMainWindow window;
        mMenu::instance().installOn(&window);
        auto* field = new QLineEdit("hello world");
        window.setCentralWidget(field);
        window.show();
        QApplication::setActiveWindow(&window);
        field->setFocus();
        // Focus can arrive only after the window is activated through the event loop, so this
        // polls for up to 2000 ms. The Edit items act on whatever widget has focus, so triggering
        // them earlier would miss the field.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), field, 2000);
        auto trigger = [](const char* name) { mMenu::instance().item(name)->trigger(); };
        trigger("EditSelectAll");
        QCOMPARE(field->selectedText(), QString("hello world"));
        // Cut empties the field and leaves "hello world" on the clipboard, so the two pastes below
        // append it twice.
        trigger("EditCut");
        QCOMPARE(field->text(), QString());
        trigger("EditPaste");
        trigger("EditPaste");
        QCOMPARE(field->text(), QString("hello worldhello world"));
        // Selects the first six characters, "hello ", so Delete leaves "worldhello world".
        field->setSelection(0, 6);
        trigger("EditClear");
        QCOMPARE(field->text(), QString("worldhello world"));
        // One undo restores only the last change, the deletion, and not the earlier cut and
        // pastes.
        trigger("EditUndo");
        QCOMPARE(field->text(), QString("hello worldhello world"));
        trigger("FileQuit");
        QCOMPARE(fakes.desktop->quits, 1);
    }

    void editItemsActOnTextPanes() {
        QMainWindow window;
        mMenu::instance().installOn(&window);
        auto* pane = new QPlainTextEdit("first line\nsecond line");
        window.setCentralWidget(pane);
        window.show();
        QApplication::setActiveWindow(&window);
        pane->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), pane, 2000);
        // Select All and then Delete on a two-line QPlainTextEdit must empty it, and one undo must
        // bring both lines back, so the items reach text panes as well as line edits.
        mMenu::instance().item("EditSelectAll")->trigger();
        mMenu::instance().item("EditClear")->trigger();
        QCOMPARE(pane->toPlainText(), QString());
        mMenu::instance().item("EditUndo")->trigger();
        QCOMPARE(pane->toPlainText(), QString("first line\nsecond line"));
    }

    // Read-only text (the help text) can be selected and copied but never changed, and Delete
    // removes nothing but the selection.
    void editItemsRespectTheField_data() {
        // pane picks QTextEdit over QLineEdit, and items are triggered in order. The clipboard and
        // text columns are what must remain afterwards.
        QTest::addColumn<bool>("pane");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("text");
        const QString original = "help text";
        for (bool pane : {false, true}) {
            const char* kind = pane ? "read-only pane" : "read-only field";
            // Each read-only row selects all first, so only the read-only flag keeps Delete, Cut
            // and Paste from changing the text, and Cut must not reach the clipboard either.
            QTest::addRow("%s, delete", kind)
                << pane << true << QStringList{"EditSelectAll", "EditClear"} << "before"
                << original;
            QTest::addRow("%s, cut", kind)
                << pane << true << QStringList{"EditSelectAll", "EditCut"} << "before" << original;
            QTest::addRow("%s, paste", kind)
                << pane << true << QStringList{"EditSelectAll", "EditPaste"} << "before"
                << original;
            // Copy is the one item that works on read-only text: the clipboard takes the
            // selection, "help text".
            QTest::addRow("%s, copy", kind)
                << pane << true << QStringList{"EditSelectAll", "EditCopy"} << original << original;
        }
        // With the cursor at 0 and nothing selected, Delete must remove nothing, unlike a forward
        // delete that would take the "h".
        QTest::newRow("field, delete without a selection")
            << false << false << QStringList{"EditClear"} << "before" << original;
    }
    void editItemsRespectTheField() {
        QFETCH(bool, pane);
        QFETCH(bool, readOnly);
        QFETCH(QStringList, items);
        QFETCH(QString, clipboard);
        QFETCH(QString, text);
        QMainWindow window;
        mMenu::instance().installOn(&window);
        QWidget* editor = nullptr;
        std::function<QString()> current;
        if (pane) {
            auto* edit = new QTextEdit("help text");
            edit->setReadOnly(readOnly);
            current = [edit] { return edit->toPlainText(); };
            editor = edit;
        } else {
            auto* edit = new QLineEdit("help text");
            edit->setReadOnly(readOnly);
            // Puts the cursor at the start with no selection, so a forward delete would have a
            // character to remove and the no-selection row can tell Delete apart from one.
            edit->setCursorPosition(0);
            current = [edit] { return edit->text(); };
            editor = edit;
        }
        window.setCentralWidget(editor);
        window.show();
        QApplication::setActiveWindow(&window);
        editor->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), editor, 2000);
        // Set once focus is settled, so a row expecting "before" proves the triggered items left
        // the clipboard alone.
        QApplication::clipboard()->setText("before");
        for (const QString& name : items) mMenu::instance().item(name)->trigger();
        QCOMPARE(current(), text);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
    }
};

ZANDREL_TEST(MenuBar);
#include "tst_MenuBar.moc"
