/*
 * Builds the main window's toolbar through append, which makes one QAction per item (a button, a
 * separator or an expanding blank widget). It tags each action with its name, and with its style
 * and caption as dynamic properties, so styleOf and captionOf can read them back from any action
 * later. The toolbar is fixed in place, not floatable, with text under 32-pixel icons.
 */
#include "workbench/tbMain.h"

#include <QAction>
#include <QWidget>

#include "core/Pictures.h"

namespace {
// Property keys under which append stores each item's style and caption on its action, and from
// which styleOf and captionOf read them back.
const char* const kStyle = "Style";
const char* const kCaption = "Caption";
}  // namespace

tbMain::tbMain(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));

    const QString untitled = QStringLiteral("Untitled");
    tooOpen =
        append("tooOpen", PushButton, true, "Open", "Open an Encrypted File", Pictures::openfile());
    sep1 = append("sep1", Separator, true, "", "", nullptr);
    tooSave =
        append("tooSave", PushButton, true, "Save", "Save an Encrypted File", Pictures::savefile());
    sep2 = append("sep2", Separator, true, untitled, "", nullptr);
    tooEmail = append("tooEmail", PushButton, true, "Email",
                      "Insert the Encrypted Text into an Email", Pictures::createemail());
    sep3 = append("sep3", Separator, true, untitled, "", nullptr);
    tooClipBoard = append("tooClipBoard", PushButton, true, "Clipboard",
                          "Copy the Encrypted Text to the Clipboard", Pictures::copytoclipboard());
    sep12 = append("sep12", Separator, true, untitled, "", nullptr);
    // The first of the two expanding blanks. Together with space2 it takes up the toolbar's spare
    // width, between the file buttons and the Decrypt and Encrypt group.
    space1 = append("space1", FlexibleSpace, true, untitled, "", nullptr);
    sep4 = append("sep4", Separator, true, untitled, "", nullptr);
    tooDecrypt = append("tooDecrypt", PushButton, true, "Decrypt", "Decrypt the Cipher Text",
                        Pictures::unlock());
    sep5 = append("sep5", Separator, true, untitled, "", nullptr);
    tooDecryptB = append("tooDecryptB", PushButton, true, "Decrypt File", "Decrypt a File",
                         Pictures::unlock());
    sep13 = append("sep13", Separator, true, untitled, "", nullptr);
    tooEncrypt = append("tooEncrypt", PushButton, true, "Encrypt", "Encrypt the Clear Text",
                        Pictures::lock());
    sep20 = append("sep20", Separator, true, untitled, "", nullptr);
    tooEncryptB =
        append("tooEncryptB", PushButton, true, "Encrypt File", "Encrypt a File", Pictures::lock());
    sep6 = append("sep6", Separator, true, untitled, "", nullptr);
    // Built disabled. As a blank widget it has nothing to click, but isEnabled on this action
    // reads false.
    space2 = append("space2", FlexibleSpace, false, untitled, "", nullptr);
    sep7 = append("sep7", Separator, true, untitled, "", nullptr);
    tooSpeak = append("tooSpeak", PushButton, true, "Speak", "Read the Clear Text Aloud",
                      Pictures::speaker());
    sep8 = append("sep8", Separator, true, untitled, "", nullptr);
    tooPrint =
        append("tooPrint", PushButton, true, "Print", "Print the Clear Text", Pictures::printer());
    sep9 = append("sep9", Separator, true, untitled, "", nullptr);
    tooHelp = append("tooHelp", PushButton, true, "Help", "Zandrel Help", Pictures::help());
    sep11 = append("sep11", Separator, true, untitled, "", nullptr);
}

QAction* tbMain::append(const QString& name, Style style, bool enabled, const QString& caption,
                        const QString& helpTag, const QPixmap* picture) {
    QAction* item = nullptr;
    switch (style) {
        case PushButton:
            // Parented to the toolbar, which therefore owns the action. An icon is set only when a
            // picture is given.
            item = new QAction(caption, this);
            item->setToolTip(helpTag);
            if (picture) item->setIcon(QIcon(*picture));
            addAction(item);
            break;
        case Separator:
            // The toolbar makes and owns this action. The caption is set as its text, though a
            // separator draws no text.
            item = addSeparator();
            item->setText(caption);
            break;
        case FlexibleSpace: {
            auto* space = new QWidget(this);
            // Expanding horizontally, the empty widget absorbs the toolbar's spare width and
            // pushes the items after it to the right.
            space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            item = addWidget(space);
            item->setText(caption);
            break;
        }
    }
    // The window's actionTriggered handler passes this name to tbMain1_Action. Renaming an item
    // here changes what its click dispatches to.
    item->setObjectName(name);
    item->setEnabled(enabled);
    // Stored as an int. An action built elsewhere has no such property, so styleOf reads 0 for it,
    // which is PushButton.
    item->setProperty(kStyle, int(style));
    item->setProperty(kCaption, caption);
    return item;
}

tbMain::Style tbMain::styleOf(const QAction* item) {
    return Style(item->property(kStyle).toInt());
}

// Reads back the caption stored by append. An action without the property yields an empty string.
QString tbMain::captionOf(const QAction* item) {
    return item->property(kCaption).toString();
}
