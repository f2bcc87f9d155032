#include <algorithm>
#include <vector>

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

namespace {
// The threads not yet deleted; each hands its text on and ends at once, but an exit must not
// tear the libraries down under one. Main thread only, as their creation and deletion.
std::vector<tSpeechThread*>& liveThreads() {
    static std::vector<tSpeechThread*> threads;
    return threads;
}
}  // namespace

tSpeechThread::tSpeechThread() {
    liveThreads().push_back(this);
}

tSpeechThread::~tSpeechThread() {
    auto& threads = liveThreads();
    threads.erase(std::remove(threads.begin(), threads.end(), this), threads.end());
}

bool tSpeechThread::sWaitForAll(QDeadlineTimer deadline) {
    const auto& threads = liveThreads();
    return std::all_of(threads.begin(), threads.end(),
                       [&](tSpeechThread* thread) { return thread->wait(deadline); });
}

void tSpeechThread::Event_Run() {
    const QString text = mCodeBaseGlv::GETpSpeechText();
    if (platform::Speech* speech = platform::services().speech.get()) speech->speak(text);
}
