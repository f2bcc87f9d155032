#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QFrame;

// The about box: logo, name, sub name, copyright line and version line, with a
// Close button. One instance at a time, reached through instance(); closing destroys it.
class wAbout : public QDialog {
    Q_OBJECT
public:
    // The open about box; built and opened (not yet shown) when none is open.
    static wAbout* instance();
    // Whether an about box is open, without creating one.
    static bool exists();
    // Shows the window and brings it to the front.
    void Show();

    // The fixed copyright line.
    static QString copyrightLine();
    // pProgramVersion + " - " + platform code + " - " + pProgramBuild.
    static QString versionLine();

    // Controls, reached by their names.
    QLabel* sttProgramName = nullptr;
    QLabel* sttVersion = nullptr;
    QFrame* Separator1 = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* sttCopyright = nullptr;
    QLabel* ImageWell1 = nullptr;
    QLabel* sttProgramSubName = nullptr;
    QFrame* Separator2 = nullptr;

    void btnClose_Action();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    wAbout();
    ~wAbout() override;
    void Layout();
    void CreateControls();
    void Event_Open();
};
