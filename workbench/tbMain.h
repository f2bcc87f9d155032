#pragma once

#include <QToolBar>

class QAction;

// The main window's toolbar: 26 items built once, in a fixed order. Each item's name is its
// objectName; a click reaches the window through actionTriggered (the window dispatches by name).
class tbMain : public QToolBar {
    Q_OBJECT
public:
    // The platform's item styles.
    enum Style { PushButton = 0, Separator = 1, FlexibleSpace = 5 };

    explicit tbMain(QWidget* parent = nullptr);

    // An item's style and caption as built (separators and spaces carry a caption too,
    // which is never shown).
    static Style styleOf(const QAction* item);
    static QString captionOf(const QAction* item);

    QAction* tooOpen = nullptr;
    QAction* sep1 = nullptr;
    QAction* tooSave = nullptr;
    QAction* sep2 = nullptr;
    QAction* tooEmail = nullptr;
    QAction* sep3 = nullptr;
    QAction* tooClipBoard = nullptr;
    QAction* sep12 = nullptr;
    QAction* space1 = nullptr;
    QAction* sep4 = nullptr;
    QAction* tooDecrypt = nullptr;
    QAction* sep5 = nullptr;
    QAction* tooDecryptB = nullptr;
    QAction* sep13 = nullptr;
    QAction* tooEncrypt = nullptr;
    QAction* sep20 = nullptr;
    QAction* tooEncryptB = nullptr;
    QAction* sep6 = nullptr;
    QAction* space2 = nullptr;
    QAction* sep7 = nullptr;
    QAction* tooSpeak = nullptr;
    QAction* sep8 = nullptr;
    QAction* tooPrint = nullptr;
    QAction* sep9 = nullptr;
    QAction* tooHelp = nullptr;
    QAction* sep11 = nullptr;

private:
    QAction* append(const QString& name, Style style, bool enabled, const QString& caption,
                    const QString& helpTag, const QPixmap* picture);
};
