#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include "core/ProgramWindow.h"
#include "workbench/DropList.h"

class GhostField;
class tbMain;
class FeedbackList;
class QAction;
class QMenu;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;
class QToolButton;
class QWidget;
class QDropEvent;

// The main window, the encryption workbench. One instance, reached through instance().
// Its routines are spread over files named after what they do (wMain_*.cpp).
class wMain : public ProgramWindow {
    Q_OBJECT
public:
    // The main window; built and opened on first use.
    static wMain* instance();
    // Whether the window exists yet, without creating it.
    static bool exists();
    // Builds the window without opening it: start-up builds it first and opens it once the
    // application's Open event has returned (the set-up reads the settings loaded there).
    static wMain* build();
    // The window's Open: the controls' own Open handling, then the set-up; shows the window.
    // Runs once; later calls do nothing.
    void open();

    static constexpr int MinWidth = 840;
    static constexpr int MinHeight = 320;

    // Refuses a shared secret of fewer than 4 characters with the information box; true when
    // the secret may be used. Every operation that needs the secret asks this first.
    bool fSecretAccepted();

    // Decrypts an encrypted file chosen in a dialog, or the document handed in from outside
    // (document mode).
    void sDecryptBinaryFile();

    // Controls, reached by their names.
    tbMain* tbMain1 = nullptr;
    QSlider* slideTransparency = nullptr;
    QGroupBox* grpCipher = nullptr;
    GhostField* edtCipherText = nullptr;
    QGroupBox* grpClear = nullptr;
    GhostField* edtClearText = nullptr;
    QLineEdit* edtSecret = nullptr;
    QLabel* stt1 = nullptr;
    QLineEdit* edtCharCount = nullptr;
    QLabel* stt2 = nullptr;
    QCheckBox* chkShowSecret = nullptr;
    QGroupBox* grpFeedback = nullptr;
    FeedbackList* lstFeedback = nullptr;
    QGroupBox* grpDD = nullptr;
    DropList* lstDrop = nullptr;
    QToolButton* BevelButton1 = nullptr;
    QWidget* pw1 = nullptr;

    // The toolbar's Action event: dispatches the clicked item by its name.
    void tbMain1_Action(const QString& itemName);

    // Menu actions; each returns true once the command is handled.
    bool _VmrPreferences_Action();
    bool _FileCheckForUpdates_Action();
    bool _HelpSendFeedback_Action();
    bool _HelpVisitOurWebsite_Action();
    bool _HelpAboutZandrel_Action();
    bool _HelpZandrelHelp_Action();
    bool _FileOpen_Action();
    bool _FileSave_Action();
    bool _FilePrintClearText_Action();
    bool _FileSpeakClearText_Action();
    bool _SendCopytoClipboard_Action();
    bool _SendCopytoEmail_Action();
    bool _EncryptionDecrypttheCipherText_Action();
    bool _EncryptionEncrypttheClearText_Action();
    bool _EncryptionEncryptaBinaryFile_Action();
    bool _EncryptionDecryptaBinaryFile_Action();

    // The routines below are private to the window in spirit; tests and the command layer
    // reach them directly.

    // Set-up, placement, close (wMain.cpp).
    void sSetupWindow();
    void sCloseWindow();
    void sGetWindowPosition();

    // Text encryption and the feedback list (wMain_Text.cpp).
    void sEncrypt();
    void sDecrypt();
    void sCharCount();
    void sUpdateFeedbackList(const QString& message);

    // Cipher-text file (wMain_CipherTextFile.cpp).
    void sOpenFile();
    void sSaveFile();

    // Output commands (wMain_Output.cpp).
    void sPrint();
    void sSpeak();
    void sEmail();
    void sClipboard();

    // Commands (wMain_Commands.cpp).
    void AddMenuHandlers();
    void sHelp();

    // Encrypted files (wMain_EncryptedFile.cpp): the single-file form takes an empty name,
    // no file and 0; the batch passes the row's name, its file and the row number.
    void sEncryptBinaryFile(const QString& name, const QString& file, int row);

    // Drop list and batch (wMain_Batch.cpp).
    void sEncryptBatch();
    // A batch's files take their names without a sync of the Desktop each; this one sync after
    // the last keeps all the names through a power loss.
    void sSyncBatchNames();
    void lstDrop_DropObject(QDropEvent* event);
    void lstDrop_Open();
    void lstDrop_DoubleClick();
    void BevelButton1_Action();

    // Control handlers of set-up and life cycle (wMain.cpp).
    void slideTransparency_ValueChanged();
    bool edtCipherText_MouseDown(int x, int y);
    void edtClearText_LostFocus();
    bool edtClearText_MouseDown(int x, int y);
    void edtClearText_TextChange();
    void chkShowSecret_Action();

    // Properties.
    QString pWindowName = QStringLiteral("wIMain");
    QString xHeader;
    QString xMessage;
    int pBatchCount = 0;

protected:
    QToolBar* windowToolbar() const override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    wMain();
    void Layout();
    void CreateControls();
    void Event_Open();
    void Event_Close();

    // A control with its place in the window's coordinates at the designed size (840 x 500)
    // and the edges it keeps its distance to.
    struct Anchored {
        QWidget* control;
        QRect rect;
        int anchors;
    };
    void place(QWidget* control, QRect rect, int anchors);
    void placeControls();
    QList<Anchored> anchored_;
    bool opened_ = false;
};
