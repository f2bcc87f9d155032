/*
 * Builds and runs the about box as one non-modal, fixed-size dialog at a time. instance() creates
 * it on first call and keeps it in a guarded pointer that empties itself when the dialog is
 * deleted on close. It then runs Event_Open, which fills in the name, sub name and version. The
 * constructor's Layout sets flags and size before CreateControls places every label, separator,
 * logo and the Close button at fixed pixel rectangles.
 */
#include "windows/wAbout.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "core/CodeBaseGlv.h"
#include "core/Pictures.h"
#include "core/ProgramInfo.h"
#include "windows/WindowLayout.h"

namespace {

// A function-local static, so the pointer exists from first use; QPointer turns null once the
// dialog is deleted, which WA_DeleteOnClose does on close, so the next instance() builds a fresh
// one.
QPointer<wAbout>& current() {
    static QPointer<wAbout> window;
    return window;
}

// A centred, single-line label in black at a fixed rectangle; bold is set on a copy, so the
// caller's font is left unchanged.
QLabel* label(QWidget* parent, const QString& name, const QRect& geometry, const QFont& font,
              bool bold) {
    auto* control = new QLabel(parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    QFont f = font;
    f.setBold(bold);
    control->setFont(f);
    control->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    control->setWordWrap(false);
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    control->setPalette(palette);
    return control;
}

QFrame* separator(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(geometry);
    return line;
}

}  // namespace

wAbout* wAbout::instance() {
    if (!current()) {
        auto* window = new wAbout();
        // Stored before Event_Open runs, so instance() and exists() already see this window while
        // it is being filled.
        current() = window;
        window->Event_Open();
    }
    return current();
}

bool wAbout::exists() {
    return !current().isNull();
}

void wAbout::Show() {
    show();
    raise();
    activateWindow();
}

QString wAbout::copyrightLine() {
    return QStringLiteral("Copyright \u00A9 2026 The Zandrel Developers");
}

QString wAbout::versionLine() {
    return mProgramInfo::GETpProgramVersion() + QStringLiteral(" - ") +
           mCodeBaseGlv::GETpPlatform() + QStringLiteral(" - ") + mProgramInfo::GETpProgramBuild();
}

wAbout::wAbout() : QDialog(nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("wAbout"));
    Layout();
    CreateControls();
}

wAbout::~wAbout() = default;

void wAbout::Layout() {
    setWindowTitle(QStringLiteral("About ..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(false);
    // The size is fixed at 406 by 433, and every control rectangle below is in these pixels; for
    // example, the 366-wide labels start at x 20, which leaves 20 on each side.
    setFixedSize(406, 433);
    setSizeGripEnabled(false);
}

void wAbout::CreateControls() {
    const QFont system = windowlayout::systemFont();
    const QFont small = windowlayout::smallSystemFont();
    sttProgramName =
        label(this, QStringLiteral("sttProgramName"), QRect(20, 205, 366, 20), system, true);
    sttVersion = label(this, QStringLiteral("sttVersion"), QRect(20, 361, 366, 20), small, false);
    Separator1 = separator(this, QStringLiteral("Separator1"), QRect(0, 264, 406, 4));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFont(system);
    btnClose->setGeometry(163, 393, 80, 20);
    btnClose->setDefault(true);
    btnClose->setAutoDefault(true);
    connect(btnClose, &QPushButton::clicked, this, [this] { btnClose_Action(); });
    sttCopyright =
        label(this, QStringLiteral("sttCopyright"), QRect(20, 274, 366, 20), small, false);
    sttCopyright->setText(copyrightLine());
    ImageWell1 = new QLabel(this);
    ImageWell1->setObjectName(QStringLiteral("ImageWell1"));
    ImageWell1->setGeometry(127, 14, 152, 183);
    ImageWell1->setAlignment(Qt::AlignCenter);
    // Without a logo the image well stays empty. Only a larger picture is shrunk, keeping its
    // proportions: 304 by 366 becomes 152 by 183. A smaller one is shown at its own size, centred.
    if (const QPixmap* logo = Pictures::Zn4()) {
        QPixmap picture = *logo;
        if (picture.width() > 152 || picture.height() > 183)
            picture = picture.scaled(152, 183, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        ImageWell1->setPixmap(picture);
    }
    sttProgramSubName =
        label(this, QStringLiteral("sttProgramSubName"), QRect(20, 237, 366, 20), system, true);
    Separator2 = separator(this, QStringLiteral("Separator2"), QRect(0, 351, 406, 4));
    btnClose->setFocus();
}

void wAbout::Event_Open() {
    // On platform code "L" the Close button is made 10 pixels taller, from 20 to 30, with its top
    // kept at 393.
    if (mCodeBaseGlv::GETpPlatform().compare(QLatin1String("L"), Qt::CaseInsensitive) == 0)
        btnClose->resize(btnClose->width(), btnClose->height() + 10);
    sttProgramName->setText(mProgramInfo::GETpProgramName());
    sttProgramSubName->setText(mProgramInfo::GETpProgramSubName());
    sttVersion->setText(versionLine());
}

void wAbout::btnClose_Action() {
    close();
}

void wAbout::keyPressEvent(QKeyEvent* event) {
    // The window has no cancel button: Escape does nothing. Return presses the default button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Accepting without passing the key on keeps QDialog from treating Escape as a reject that
        // would close the box; Escape with a modifier still reaches QDialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
