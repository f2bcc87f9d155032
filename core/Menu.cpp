/*
 * Builds the program's single set of menus: five menus whose actions are created once and found by
 * object name. The standard edit commands are wired to whichever text widget has the focus, and
 * Quit goes to the desktop service. The constructor first builds the menus in bar order through
 * Untitled0 to Untitled4, each calling buildMenu and keep, and only then connects the actions it
 * looks up with item(). installOn gives each window its own QMenuBar that holds these same QMenu
 * objects, so every window shares the actions and their connections.
 */
#include "core/Menu.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/Services.h"

namespace {

// One row of the bar: an item below the current menu's title.
struct Row {
    // The object name by which item() finds the action.
    const char* name;
    // Shown text, with '&' marking the mnemonic; exactly "-" makes a separator.
    const char* text;
    // The key sequence in portable text form; empty for none.
    const char* shortcut;
    // Any role other than NoRole lets Qt move the item into the platform's application menu.
    QAction::MenuRole role;
};

constexpr QAction::MenuRole kPlain = QAction::NoRole;

// The standard edit commands, carried out on the widget that has the keyboard focus.
enum class EditCommand { Undo, Cut, Copy, Paste, Delete, SelectAll };

// Delete removes the selection only, never the character after the cursor.
void deleteSelection(QLineEdit* editor) {
    // QLineEdit::del removes the character to the right when nothing is selected, so it is called
    // only when there is a selection.
    if (editor->hasSelectedText()) editor->del();
}
template <typename TextEditor>
void deleteSelection(TextEditor* editor) {
    // textCursor returns a copy, but the copy edits the same document; with no selection it
    // removes nothing.
    editor->textCursor().removeSelectedText();
}

template <typename Editor>
void apply(Editor* editor, EditCommand command) {
    // The editors' own slots and cursors do not honour read-only: a read-only text (the help
    // text) allows copying and selecting only.
    const bool changesText = command != EditCommand::Copy && command != EditCommand::SelectAll;
    if (changesText && editor->isReadOnly()) return;
    switch (command) {
        case EditCommand::Undo:
            editor->undo();
            break;
        case EditCommand::Cut:
            editor->cut();
            break;
        case EditCommand::Copy:
            editor->copy();
            break;
        case EditCommand::Paste:
            editor->paste();
            break;
        case EditCommand::Delete:
            deleteSelection(editor);
            break;
        case EditCommand::SelectAll:
            editor->selectAll();
            break;
    }
}

// A focused widget of any other kind, or no focus at all, leaves the command without effect.
void applyToFocus(EditCommand command) {
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        apply(line, command);
    else if (auto* text = qobject_cast<QTextEdit*>(focus))
        apply(text, command);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        apply(plain, command);
}

}  // namespace

mMenu& mMenu::instance() {
    // Kept until the process ends: its menus are widgets, which must not be destroyed after
    // the application object is gone.
    static mMenu* bar = new mMenu;
    return *bar;
}

// The menus must exist before the connections below: for an unknown name item() returns null, and
// the connect would then join nothing.
mMenu::mMenu() {
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();

    // Each entry ties an Edit item's name to the command that its triggered signal applies. The
    // names must match those built in Untitled1.
    const std::pair<const char*, EditCommand> editItems[] = {
        {"EditUndo", EditCommand::Undo},    {"EditCut", EditCommand::Cut},
        {"EditCopy", EditCommand::Copy},    {"EditPaste", EditCommand::Paste},
        {"EditClear", EditCommand::Delete}, {"EditSelectAll", EditCommand::SelectAll}};
    // A copy in the capture: clang 14 cannot capture a structured binding itself.
    for (const auto& [name, command] : editItems)
        connect(item(QLatin1String(name)), &QAction::triggered, this,
                [command = command] { applyToFocus(command); });
    // Quit is handed to the desktop service and does not close windows here.
    connect(item(QStringLiteral("FileQuit")), &QAction::triggered, this,
            [] { platform::services().desktop->quit(); });
}

namespace {

// Builds one menu: its title on the bar, then its rows in order ("-" is a separator).
QMenu* buildMenu(QObject* owner, const char* titleName, const char* titleText,
                 std::initializer_list<Row> rows, QHash<QString, QAction*>& items,
                 QStringList& names) {
    // The menu has no parent, so no window owns it. A menu bar only refers to the menus it holds,
    // which lets several bars show the same menu.
    auto* menu = new QMenu(QString::fromUtf8(titleText));
    menu->setObjectName(QLatin1String(titleName));
    // The menu's own action stands for its title on the bar, so it is registered under the title
    // name too; item("FileMenu") returns it.
    QAction* title = menu->menuAction();
    title->setObjectName(QLatin1String(titleName));
    items.insert(title->objectName(), title);
    names << title->objectName();
    for (const Row& row : rows) {
        // Actions are owned by the mMenu object, not by a menu or window, so they live as long as
        // it does.
        auto* action = new QAction(owner);
        action->setObjectName(QLatin1String(row.name));
        action->setMenuRole(row.role);
        if (qstrcmp(row.text, "-") == 0) {
            action->setSeparator(true);  // without text, which some styles would show
        } else {
            action->setText(QString::fromUtf8(row.text));
            // An empty shortcut text gives an empty key sequence, which means no shortcut.
            action->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut)));
        }
        menu->addAction(action);
        // A repeated name would replace the earlier action in items_ while names_ kept both
        // entries. All 35 names built here are distinct (9 File, 9 Edit, 3 Send, 6 Encryption and
        // 8 Help, titles included).
        items.insert(action->objectName(), action);
        names << action->objectName();
    }
    return menu;
}

}  // namespace

// The order of the Untitled calls in the constructor sets the order of the menus on the bar.
void mMenu::Untitled0() {
    keep(buildMenu(
        this, "FileMenu", "&File",
        {{"FileCheckForUpdates", "Check For Updates ...", "", QAction::ApplicationSpecificRole},
         {"FileOpen", "Open Encrypted File", "", kPlain},
         {"FileSave", "Save Encrypted File", "", kPlain},
         {"UntitledSeparator1", "-", "", kPlain},
         {"FileSpeakClearText", "Speak Clear Text", "", kPlain},
         {"FilePrintClearText", "Print Clear Text", "", kPlain},
         {"UntitledSeparator2", "-", "", kPlain},
         {"FileQuit", "&Quit", "Ctrl+Q", QAction::QuitRole}},
        items_, names_));
}

// The command names here are the ones the constructor connects to the focused editor. Renaming one
// breaks that link without any error, because item() then returns null.
void mMenu::Untitled1() {
    keep(buildMenu(this, "EditMenu", "&Edit",
                   {{"EditUndo", "&Undo", "Ctrl+Z", kPlain},
                    {"UntitledMenu1", "-", "", kPlain},
                    {"EditCut", "Cu&t", "Ctrl+X", kPlain},
                    {"EditCopy", "&Copy", "Ctrl+C", kPlain},
                    {"EditPaste", "&Paste", "Ctrl+V", kPlain},
                    {"EditClear", "&Delete", "", kPlain},
                    {"UntitledMenu0", "-", "", kPlain},
                    {"EditSelectAll", "Select &All", "Ctrl+A", kPlain}},
                   items_, names_));
}

void mMenu::Untitled2() {
    keep(buildMenu(this, "SendMenu", "Send",
                   {{"SendCopytoEmail", "Copy to Email", "", kPlain},
                    {"SendCopytoClipboard", "Copy to Clipboard", "", kPlain}},
                   items_, names_));
}

void mMenu::Untitled3() {
    keep(buildMenu(this, "EncryptionMenu", "Encryption",
                   {{"EncryptionDecrypttheCipherText", "Decrypt the Cipher Text", "", kPlain},
                    {"EncryptionDecryptaBinaryFile", "Decrypt a File", "", kPlain},
                    {"UntitledSeparator3", "-", "", kPlain},
                    {"EncryptionEncrypttheClearText", "Encrypt the Clear Text", "", kPlain},
                    {"EncryptionEncryptaBinaryFile", "Encrypt a File", "", kPlain}},
                   items_, names_));
}

void mMenu::Untitled4() {
    keep(buildMenu(this, "HelpMenu", "Help",
                   {{"HelpAboutZandrel", "About Zandrel", "", QAction::AboutRole},
                    {"VmrPreferences", "Preferences", "", QAction::PreferencesRole},
                    {"HelpSendFeedback", "Send Feedback", "", kPlain},
                    {"UntitledSeparator", "-", "", kPlain},
                    {"HelpVisitOurWebsite", "Visit Our Website", "", kPlain},
                    {"UntitledSeparator0", "-", "", kPlain},
                    {"HelpZandrelHelp", "Zandrel Help", "", kPlain}},
                   items_, names_));
}

// menus_ keeps the bar order for installOn; titles_ maps the title name to its menu for menu().
void mMenu::keep(QMenu* menu) {
    menus_ << menu;
    titles_.insert(menu->objectName(), menu);
}

QAction* mMenu::item(const QString& name) const {
    return items_.value(name);
}

QMenu* mMenu::menu(const QString& titleName) const {
    return titles_.value(titleName);
}

QList<QMenu*> mMenu::menus() const {
    return menus_;
}

QStringList mMenu::itemNames() const {
    return names_;
}

// Each call makes a new bar parented to the window, so the window deletes its bar but not the
// shared menus inside it.
void mMenu::installOn(QMainWindow* window) const {
    auto* bar = new QMenuBar(window);
    for (QMenu* menu : menus_) bar->addMenu(menu);
    window->setMenuBar(bar);
}
