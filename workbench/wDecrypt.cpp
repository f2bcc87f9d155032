#include "workbench/wDecrypt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "core/Characters.h"
#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/Pictures.h"
#include "platform/Services.h"
#include "workbench/FileOperationGuard.h"
#include "workbench/SecretInput.h"
#include "workbench/wMain.h"

namespace {

wDecrypt* thePrompt = nullptr;

QFont smallSystemFont() {
    QFont font = QApplication::font();
    if (font.pointSizeF() > 0) font.setPointSizeF(std::max(7.0, font.pointSizeF() - 1));
    return font;
}

bool isReturn(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

void SecretField::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    if (KeyDown) KeyDown(event);
}

wDecrypt* wDecrypt::instance() {
    if (!thePrompt) thePrompt = new wDecrypt();
    return thePrompt;
}

bool wDecrypt::exists() {
    return thePrompt != nullptr;
}

wDecrypt::~wDecrypt() {
    if (thePrompt == this) thePrompt = nullptr;
}

// A movable modal window without close, minimise or zoom box and without a menu bar.
wDecrypt::wDecrypt()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Zandrel: Decrypt"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(444, 184);
    // No background colour of its own: the platform's window background shows.
    CreateControls();
    Event_Open();
}

void wDecrypt::CreateControls() {
    // Created in their tab order.
    edtSecret = new SecretField(this);
    edtSecret->setObjectName(QStringLiteral("edtSecret"));
    edtSecret->setGeometry(291, 63, 133, 22);
    edtSecret->setEchoMode(QLineEdit::Password);
    setSecretInput(edtSecret, 16);
    edtSecret->setFont(QApplication::font());
    QPalette field = edtSecret->palette();
    field.setColor(QPalette::Text, Qt::black);
    field.setColor(QPalette::Base, Qt::white);
    edtSecret->setPalette(field);
    edtSecret->KeyDown = [this](QKeyEvent* event) {
        edtSecret_KeyDown(event->text());
        // Continue is the default button: Return presses it when it may be pressed.
        if (isReturn(event) && pbContinue->isEnabled()) pbContinue->click();
    };

    stt1 = new QLabel(QStringLiteral("Shared Secret"), this);
    stt1->setObjectName(QStringLiteral("stt1"));
    stt1->setGeometry(208, 64, 77, 20);
    stt1->setFont(smallSystemFont());
    stt1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    ImageWell1 = new QLabel(this);
    ImageWell1->setObjectName(QStringLiteral("ImageWell1"));
    ImageWell1->setGeometry(20, 14, 145, 150);
    ImageWell1->setAlignment(Qt::AlignCenter);
    if (const QPixmap* logo = Pictures::Zn4()) {
        const bool fits = logo->width() <= 145 && logo->height() <= 150;
        ImageWell1->setPixmap(
            fits ? *logo : logo->scaled(145, 150, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    pbContinue = new QPushButton(QStringLiteral("Continue"), this);
    pbContinue->setObjectName(QStringLiteral("pbContinue"));
    pbContinue->setGeometry(344, 144, 80, 20);
    pbContinue->setDefault(true);
    pbContinue->setEnabled(false);
    connect(pbContinue, &QPushButton::clicked, this, [this] { pbContinue_Action(); });

    pbCancel = new QPushButton(QStringLiteral("Cancel"), this);
    pbCancel->setObjectName(QStringLiteral("pbCancel"));
    pbCancel->setGeometry(252, 144, 80, 20);
    pbCancel->setAutoDefault(false);
    connect(pbCancel, &QPushButton::clicked, this, [this] { pbCancel_Action(); });

    setTabOrder(edtSecret, pbContinue);
    setTabOrder(pbContinue, pbCancel);
}

bool wDecrypt::edtSecret_KeyDown(const QString&) {
    pbContinue->setEnabled(core::characterCount(edtSecret->text()) >= 4);
    return false;
}

void wDecrypt::pbContinue_Action() {
    sContinue();
}

void wDecrypt::pbCancel_Action() {
    sCancel();
}

void wDecrypt::Event_Open() {
    sGetWindowPosition();
}

// A close asked for from outside is refused; the program's own quit after Cancel closes every
// window and must not be called off here.
void wDecrypt::closeEvent(QCloseEvent* event) {
    if (quitting_)
        event->accept();
    else
        event->ignore();
}

// Centred on the main screen.
void wDecrypt::sGetWindowPosition() {
    const int top = static_cast<int>((mCodeBaseGlv::GETpMainScreenHeight() - height()) / 2.0);
    const int left = static_cast<int>((mCodeBaseGlv::GETpMainScreenWidth() - width()) / 2.0);
    setGeometry(left, top, width(), height());
}

// The secret goes to the main window, whose file decryption does the rest: on success it
// hides this prompt and quits; after a failure the prompt stays for another try.
void wDecrypt::sContinue() {
    wMain* main = wMain::instance();
    main->edtSecret->setText(edtSecret->text());
    main->sDecryptBinaryFile();
}

// Cancel quits without writing anything: a decryption already running behind the prompt is
// stopped first, and the quit follows once it has unwound.
void wDecrypt::sCancel() {
    if (FileOperationGuard::running()) {
        FileOperationGuard::requestStop([prompt = QPointer(this)] {
            if (prompt) prompt->sCancel();
        });
        return;
    }
    sCloseWindow();
    quitting_ = true;
    platform::services().desktop->quit();
}

void wDecrypt::sCloseWindow() {
    mCodebaseStd::sFXWindowTransition(QStringLiteral("Flip"), QStringLiteral("Up"), 1, 0, this);
}
