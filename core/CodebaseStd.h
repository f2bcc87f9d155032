#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QWidget;

// The shared code base: message boxes, the text cipher, tagged lines, speech, the window
// transition, small helpers and the start-up routines.
namespace mCodebaseStd {

// Start-up globals.
void sSetFileNameConstants();
void sSetMainScreenResolution();
void sSetPlatformVariable();

// Message boxes with the application-icon badge (platform code "M" only).
void sDisplayInformationMessage(const QString& text);
void sDisplayWarningMessage(const QString& text);
void sDrawNoteIconDock();
void sDrawCautionIconDock();
void sResetDockIcon();

// Text cipher: Blowfish OFB64 keyed with the secret's UTF-8 bytes, as one line of Base64.
// On a cipher failure they warn and hand back the input unchanged.
QByteArray fEncryptZoneText(const QByteArray& text, const QString& secret);
QByteArray fDecryptZoneText(const QByteArray& text, const QString& secret);

// Tagged lines and small helpers.
QString fParseXMLTypeFile(const QString& text, const QString& tag);
// Fits the text to `length` characters (code points): cut, or padded with one `fill` per
// missing character.
QString fFixStringLength(QString text, int length, const QString& fill);
QString fGetDateFromComputer();
void sSendFeedback();

// Speech: a request never blocks its caller.
void sSpeakText(const QString& text);
void sSpeakText_IfSet(const QString& text);

// Plays the window-server transition and blocks for its length.
void sFXWindowTransition(const QString& effect, const QString& direction, int duration,
                         int showError, QWidget* window);

// The update check. The update folder lives above this one, so it hands its checker in at
// start-up; without one the call does nothing.
void sCheckForUpdates(bool showResult, QWidget* window);
void setUpdateChecker(std::function<void(bool showResult, QWidget* window)> checker);

// Lets pending events and the speech thread run: the turn every loop of the program gives.
void sYield();
// sYield, unless the last one was less than a screen frame ago: for loops whose steps are
// short (a row, a file, a character), so the window still repaints and takes the user's
// events throughout while each step costs next to nothing.
void sYieldAtPace();

}  // namespace mCodebaseStd
