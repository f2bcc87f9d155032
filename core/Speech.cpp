#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/GeneralSettings.h"
#include "core/SpeechThread.h"
#include "platform/Services.h"

namespace mCodebaseStd {

void sSpeakText(const QString& text) {
    mCodeBaseGlv::SETpSpeechText(text);
    // Nobody keeps the thread: it deletes itself once it has run.
    auto* thread = new tSpeechThread;
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowestPriority);
}

void sSpeakText_IfSet(const QString& text) {
    if (mGeneralSettings::GETpUseSpeech().compare(u"TRUE", Qt::CaseInsensitive) != 0) return;
    sSpeakText(text);
}

}  // namespace mCodebaseStd

void tSpeechThread::Event_Run() {
    const QString text = mCodeBaseGlv::GETpSpeechText();
    if (platform::Speech* speech = platform::services().speech.get()) speech->speak(text);
}
