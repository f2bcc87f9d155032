#pragma once

#include <QString>
#include <QToolBar>
#include "core/ProgramWindow.h"

class QAction;
class QComboBox;
class QGroupBox;
class QMenu;
class QPlainTextEdit;
class QSlider;

// The help window's toolbar: Speak, a separator, Print, a separator and a flexible space.
// Each item is a QAction whose objectName is the item's name.
class tbHelp : public QToolBar {
    Q_OBJECT
public:
    explicit tbHelp(QWidget* parent = nullptr);

    QAction* tooSpeak = nullptr;
    QAction* sep1 = nullptr;
    QAction* tooPrint = nullptr;
    QAction* sep2 = nullptr;
    QAction* ToolItem1 = nullptr;

    // The item names in the order in which they were appended.
    QStringList itemNames() const;

signals:
    // A click on an item, with the item's name.
    void Action(const QString& itemName);
};

// The help viewer: a list of eight topics, a read-only text that shows
// the chosen one, Speak and Print on its toolbar, and its own transparency slider. One instance
// at a time, reached through instance(); closing the window saves its placement under "wHelp",
// plays the flip transition and destroys it. Closing it never quits the program.
class wHelp : public ProgramWindow {
    Q_OBJECT
public:
    // The open help window; built and opened (not yet shown) when none is open.
    static wHelp* instance();
    // Whether a help window is open, without creating one.
    static bool exists();
    // Shows the window and brings it to the front.
    void Show();

    // The text shown until a topic is chosen.
    static QString placeholderText();
    // The topic names, in the order of the pop-up.
    static QStringList topicNames();
    // The finished text of a topic, line ends included; empty for an unknown name.
    static QString topicText(const QString& name);

    // Controls, reached by their names.
    QSlider* slideTransparency = nullptr;
    QGroupBox* grpHelp = nullptr;
    QPlainTextEdit* edtHelpText = nullptr;
    QComboBox* popupHELP = nullptr;
    tbHelp* tbHelp1 = nullptr;

    static constexpr int MinWidth = 461;
    static constexpr int MinHeight = 495;

    // Control handlers.
    void slideTransparency_ValueChanged();
    void edtHelpText_LostFocus();
    // A contextual click pops up the Edit menu at the mouse; always false.
    bool edtHelpText_MouseDown(int x, int y, bool isContextualClick);
    void popupHELP_Change();
    void tbHelp1_Action(const QString& itemName);

    // Routines (private in spirit; tests reach them directly).
    void sSetupWindow();
    void sGetWindowPosition();
    void sPopulateMenu();
    void sCloseWindow();
    void sPrint();
    void sSpeak();

    // The eight topics; each replaces the help text.
    void hOverview();
    void hQuickStart();
    void hEncrypting();
    void hEncryptingFile();
    void hDecrypting();
    void hDecryptingFile();
    void hCreateEmail();
    void hCopyToClipboard();

    QString pWindowName = QStringLiteral("wIHelp");

protected:
    QToolBar* windowToolbar() const override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    wHelp();
    ~wHelp() override;
    void Layout();
    void CreateControls();
    void Event_Open();
    void Event_Close();
    void placeControls();
    void writeTopic(const QStringList& paragraphs, bool lineEndsAfterLast);
};
