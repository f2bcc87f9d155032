#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;

// The preferences window: "Use Speech" and "Check for Updates at Startup", with
// Save and Cancel. One instance at a time, reached through instance(); closing destroys it.
class wGeneralSettings : public QDialog {
    Q_OBJECT
public:
    // The open preferences window; built and opened (not yet shown) when none is open.
    static wGeneralSettings* instance();
    // Whether a preferences window is open, without creating one.
    static bool exists();
    // Shows the window and brings it to the front.
    void Show();

    // Controls, reached by their names.
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* chkUseSpeech = nullptr;
    QCheckBox* chkUpdateStartup = nullptr;

    // Stores both check boxes as "TRUE"/"FALSE" and closes the window.
    void btnSave_Action();
    // Closes the window without storing anything.
    void btnCancel_Action();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    wGeneralSettings();
    ~wGeneralSettings() override;
    void Layout();
    void CreateControls();
    void Event_Open();
    void Event_Close();
};
