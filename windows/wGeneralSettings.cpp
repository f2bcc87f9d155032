/*
 * Builds and runs the preferences dialog as one non-modal, fixed-size window at a time, with two
 * check boxes in a group box and Save and Cancel buttons. instance() creates it and keeps it in a
 * guarded pointer that empties when the dialog deletes itself on close. It then runs Event_Open,
 * which loads both boxes from mGeneralSettings. Save writes them back as the words "TRUE" or
 * "FALSE" and closes; Cancel only closes.
 */
#include "windows/wGeneralSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include "core/CodeBaseGlv.h"
#include "core/GeneralSettings.h"
#include "windows/WindowLayout.h"

namespace {

QPointer<wGeneralSettings>& current() {
    static QPointer<wGeneralSettings> window;
    return window;
}

// Only the word TRUE in any letter case counts as checked; any other word, the empty one included,
// leaves the box unchecked.
bool isTrue(const QString& word) {
    return word.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

}  // namespace

wGeneralSettings* wGeneralSettings::instance() {
    if (!current()) {
        auto* window = new wGeneralSettings();
        // Stored before Event_Open, so exists() already holds while the boxes are loaded.
        current() = window;
        window->Event_Open();
    }
    return current();
}

bool wGeneralSettings::exists() {
    return !current().isNull();
}

void wGeneralSettings::Show() {
    show();
    raise();
    activateWindow();
}

wGeneralSettings::wGeneralSettings() : QDialog(nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("wGeneralSettings"));
    Layout();
    CreateControls();
}

wGeneralSettings::~wGeneralSettings() = default;

void wGeneralSettings::Layout() {
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(false);
    setFixedSize(522, 318);
    setSizeGripEnabled(false);
}

void wGeneralSettings::CreateControls() {
    const QFont system = windowlayout::systemFont();
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setFont(system);
    btnSave->setGeometry(410, 278, 80, 20);
    // Save is the default button, so Return presses it; Cancel is made neither default nor
    // auto-default, so giving it focus does not take that role.
    btnSave->setDefault(true);
    btnSave->setAutoDefault(true);
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSave_Action(); });

    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setFont(system);
    btnCancel->setGeometry(318, 278, 80, 20);
    btnCancel->setDefault(false);
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Action(); });

    GroupBox2 = new QGroupBox(QStringLiteral("Configuration"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setFont(system);
    GroupBox2->setGeometry(20, 132, 482, 134);

    // Inside the group box: window positions less the group box's origin.
    chkUseSpeech = new QCheckBox(QStringLiteral("Use Speech"), GroupBox2);
    chkUseSpeech->setObjectName(QStringLiteral("chkUseSpeech"));
    chkUseSpeech->setFont(system);
    // For example, the window position 108,180 becomes 88,48 inside the group box at 20,132.
    chkUseSpeech->setGeometry(108 - 20, 180 - 132, 211, 20);
    chkUseSpeech->setChecked(false);

    chkUpdateStartup = new QCheckBox(QStringLiteral("Check for Updates at Startup"), GroupBox2);
    chkUpdateStartup->setObjectName(QStringLiteral("chkUpdateStartup"));
    chkUpdateStartup->setFont(system);
    chkUpdateStartup->setGeometry(108 - 20, 212 - 132, 211, 20);
    chkUpdateStartup->setChecked(false);

    // Tab goes from Save to Cancel, then Use Speech, then Check for Updates.
    setTabOrder(btnSave, btnCancel);
    setTabOrder(btnCancel, chkUseSpeech);
    setTabOrder(chkUseSpeech, chkUpdateStartup);
}

void wGeneralSettings::Event_Open() {
    // Platform code "L" makes both buttons 10 pixels taller.
    if (mCodeBaseGlv::GETpPlatform().compare(QLatin1String("L"), Qt::CaseInsensitive) == 0) {
        btnSave->resize(btnSave->width(), btnSave->height() + 10);
        btnCancel->resize(btnCancel->width(), btnCancel->height() + 10);
    }
    // Setting the check state here runs no handler, because no toggled signal is connected.
    chkUpdateStartup->setChecked(isTrue(mGeneralSettings::GETpUpdateAtStartup()));
    chkUseSpeech->setChecked(isTrue(mGeneralSettings::GETpUseSpeech()));
}

// The words are built from the check states at the moment Save is pressed; changing a box and then
// leaving through Cancel or the title bar stores nothing.
void wGeneralSettings::btnSave_Action() {
    const QString update =
        chkUpdateStartup->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    const QString speech =
        chkUseSpeech->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    mGeneralSettings::sSavePrefs(update, speech);
    close();
}

void wGeneralSettings::btnCancel_Action() {
    close();
}

void wGeneralSettings::closeEvent(QCloseEvent* event) {
    // Event_Close runs before QDialog's own handling, for every way of closing: Save, Cancel and
    // the title bar.
    Event_Close();
    QDialog::closeEvent(event);
}

void wGeneralSettings::Event_Close() {}

void wGeneralSettings::keyPressEvent(QKeyEvent* event) {
    // The window has no cancel button: Escape does nothing. Return presses the default button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Accepted and dropped so that QDialog does not reject and close on Escape; Return still
        // reaches QDialog, which clicks the default Save.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
