#include <QLineEdit>

#include "core/Characters.h"
#include "core/CodebaseStd.h"
#include "workbench/FeedbackList.h"
#include "workbench/FileOperationGuard.h"
#include "workbench/GhostField.h"
#include "workbench/wMain.h"

bool wMain::fSecretAccepted() {
    if (core::characterCount(edtSecret->text()) >= 4) return true;
    mCodebaseStd::sDisplayInformationMessage(
        QStringLiteral("Please Input a Shared Secret of 4-16 Characters before Proceeding ..."));
    return false;
}

void wMain::sEncrypt() {
    if (FileOperationGuard::running()) return;
    if (!fSecretAccepted()) return;
    // A pane showing its caption holds no text.
    if (!edtClearText->hasText()) {
        mCodebaseStd::sDisplayInformationMessage(
            QStringLiteral("Please Enter Clear Text to Proceed ..."));
        return;
    }
    lstFeedback->clear();
    sUpdateFeedbackList(QStringLiteral("Starting ..."));
    const QByteArray cipher =
        mCodebaseStd::fEncryptZoneText(edtClearText->realText().toUtf8(), edtSecret->text());
    // One line of Base64; after a cipher failure, the clear text itself (UTF-8).
    edtCipherText->setText(QString::fromUtf8(cipher));
    sUpdateFeedbackList(QStringLiteral("Finished ..."));
    mCodebaseStd::sSpeakText_IfSet(QStringLiteral("Encrypshun Complete"));
    update();
}

void wMain::sDecrypt() {
    if (FileOperationGuard::running()) return;
    if (!fSecretAccepted()) return;
    if (!edtCipherText->hasText()) {
        mCodebaseStd::sDisplayInformationMessage(
            QStringLiteral("Please Enter Encrypted Text to Proceed ..."));
        return;
    }
    lstFeedback->clear();
    sUpdateFeedbackList(QStringLiteral("Starting ..."));
    const QByteArray clear =
        mCodebaseStd::fDecryptZoneText(edtCipherText->realText().toUtf8(), edtSecret->text());
    edtClearText->setText(QString::fromUtf8(clear));
    sUpdateFeedbackList(QStringLiteral("Finished ..."));
    mCodebaseStd::sSpeakText_IfSet(QStringLiteral("Decrypshun Complete"));
    update();
}

void wMain::sCharCount() {
    edtCharCount->setText(QString::number(core::characterCount(edtClearText->realText())));
}

void wMain::sUpdateFeedbackList(const QString& message) {
    const QString stamp = mCodebaseStd::fGetDateFromComputer();
    lstFeedback->addRow(stamp, message);
    // The time stamp is shown whole: the first column widens when the font needs more than 210.
    const int stampWidth = lstFeedback->fontMetrics().horizontalAdvance(stamp) + 16;
    if (stampWidth > lstFeedback->columnWidth(0)) lstFeedback->setColumnWidth(0, stampWidth);
    // Lets the row be seen, and the user's events run, while a long operation goes on; the
    // list repaints what changed at the screen's pace.
    mCodebaseStd::sYieldAtPace();
}
