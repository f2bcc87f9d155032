/*
 * Keeps start-up globals and the speech text in file-local variables that are reached only through
 * GET and SET functions, which return and take values by value. Only the speech text sits behind a
 * mutex, because the main thread writes it while speech threads read it; the other slots take no
 * lock.
 */
#include "core/CodeBaseGlv.h"

#include <QMutex>
#include <QMutexLocker>

namespace mCodeBaseGlv {

namespace {
QString pScreenSettingsFileName;
QString pGeneralSettingsFileName;
QString pPlatform;
int pMainScreenWidth = 0;
int pMainScreenHeight = 0;

// The speech slot is written on the main thread and read by speech threads.
QMutex speechTextLock;
QString pSpeechText;
}  // namespace

QString GETpScreenSettingsFileName() {
    return pScreenSettingsFileName;
}
void SETpScreenSettingsFileName(const QString& value) {
    pScreenSettingsFileName = value;
}
QString GETpGeneralSettingsFileName() {
    return pGeneralSettingsFileName;
}
void SETpGeneralSettingsFileName(const QString& value) {
    pGeneralSettingsFileName = value;
}
QString GETpPlatform() {
    return pPlatform;
}
void SETpPlatform(const QString& value) {
    pPlatform = value;
}
int GETpMainScreenWidth() {
    return pMainScreenWidth;
}
void SETpMainScreenWidth(int value) {
    pMainScreenWidth = value;
}
int GETpMainScreenHeight() {
    return pMainScreenHeight;
}
void SETpMainScreenHeight(int value) {
    pMainScreenHeight = value;
}

QString GETpSpeechText() {
    // The returned copy is made while the lock is held, so a reader never sees the slot mid-write.
    QMutexLocker locker(&speechTextLock);
    return pSpeechText;
}

void SETpSpeechText(const QString& value) {
    QMutexLocker locker(&speechTextLock);
    pSpeechText = value;
}

void sReset() {
    pScreenSettingsFileName.clear();
    pGeneralSettingsFileName.clear();
    pPlatform.clear();
    pMainScreenWidth = 0;
    pMainScreenHeight = 0;
    // Goes through the setter so that this write also takes the speech lock.
    SETpSpeechText(QString());
}

}  // namespace mCodeBaseGlv
