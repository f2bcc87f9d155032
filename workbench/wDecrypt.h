#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

// The secret field of the prompt: its key handler runs once the key has reached the field,
// so the rule for Continue sees the text as the key left it.
class SecretField : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    std::function<void(QKeyEvent*)> KeyDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The shared-secret prompt of document mode: asks for the secret of the document handed in
// and offers Continue and Cancel. One instance, created on first use.
class wDecrypt : public QWidget {
    Q_OBJECT
public:
    static wDecrypt* instance();
    static bool exists();
    ~wDecrypt() override;

    SecretField* edtSecret = nullptr;
    QLabel* stt1 = nullptr;
    QLabel* ImageWell1 = nullptr;
    QPushButton* pbContinue = nullptr;
    QPushButton* pbCancel = nullptr;

    // Sets Continue by the length of the secret; always false: the key goes on to the field.
    bool edtSecret_KeyDown(const QString& key);
    void pbContinue_Action();
    void pbCancel_Action();
    void Event_Open();

    QString pWindowName = QStringLiteral("wIDecrypt");

protected:
    // The prompt has no close box; a close asked for by the window manager is refused, so
    // document mode never ends with no window on the screen.
    void closeEvent(QCloseEvent* event) override;

private:
    wDecrypt();
    void CreateControls();
    void sGetWindowPosition();
    void sContinue();
    void sCancel();
    void sCloseWindow();

    bool quitting_ = false;
};
