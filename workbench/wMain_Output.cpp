#include <QUrl>

#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/ProgramInfo.h"
#include "core/TextPrinter.h"
#include "platform/Services.h"
#include "workbench/GhostField.h"
#include "workbench/wMain.h"

// The four commands that hand a pane's text to an output of the system. A pane that shows its
// placeholder caption holds no text of its own, so the commands use realText().

namespace {

// RFC 6068: everything but the unreserved characters is percent-encoded, so "+", "/", "=",
// "&", "#" and line breaks in the cipher text reach the mail program unchanged.
QString mailtoField(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

}  // namespace

void wMain::sPrint() {
    core::printText(edtClearText->realText(), this);
}

void wMain::sSpeak() {
    if (mCodeBaseGlv::GETpPlatform().compare(QLatin1String("L"), Qt::CaseInsensitive) == 0) {
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Sorry: Speech is Not Supported on Linux ..."));
        return;
    }
    mCodebaseStd::sSpeakText(edtClearText->realText());
}

void wMain::sEmail() {
    const QString body = edtCipherText->realText();
    if (body.isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(
            QStringLiteral("Please Enter Encrypted Text to Proceed ..."));
        return;
    }
    const QString recipient =
        (QStringLiteral("mailto:Messages@") + mProgramInfo::GETpMakerDomain()).toLower();
    const QString subject = QStringLiteral("[ Encrypted Message via Zandrel ]");
    const QString address = recipient + QStringLiteral("?subject=") + mailtoField(subject) +
                            QStringLiteral("&body=") + mailtoField(body);
    const QUrl url(address, QUrl::StrictMode);
    // A long cipher text makes an address that no mail program can be handed; say so rather
    // than leave the user waiting for a message that never opens.
    if (url.toEncoded().size() > platform::kLongestUrl ||
        !platform::services().desktop->openUrl(url)) {
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Problem Creating the Email Message ...") + QLatin1Char('\n') +
            QStringLiteral(
                "Please Use Copy to Clipboard and Paste the Encrypted Text into Your Email ..."));
    }
}

void wMain::sClipboard() {
    platform::services().desktop->setClipboardText(edtCipherText->realText());
}
