#include "platform/QtSpeech.h"

#include <QQueue>
#include <QTextToSpeech>
#include <QThread>
#include <atomic>

namespace platform {

namespace {

std::atomic<QtSpeech::EngineState> reportedState{QtSpeech::EngineState::NotStarted};
std::atomic<int> started{0};

// Lives on the speech thread and owns the engine there.
class SpeechWorker : public QObject {
public:
    void enqueue(const QString& text) {
        if (!engine_) createEngine();
        waiting_.enqueue(text);
        sayNext();
    }

private:
    void createEngine() {
        reportedState = QtSpeech::EngineState::Loading;
        engine_ = new QTextToSpeech(this);
        connect(engine_, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
            report(state);
            if (state == QTextToSpeech::Speaking) ++started;
            sayNext();
        });
        report(engine_->state());
    }

    static void report(QTextToSpeech::State state) {
        switch (state) {
            case QTextToSpeech::Ready:
                reportedState = QtSpeech::EngineState::Ready;
                break;
            case QTextToSpeech::Speaking:
            case QTextToSpeech::Paused:
                reportedState = QtSpeech::EngineState::Speaking;
                break;
            case QTextToSpeech::Error:
                reportedState = QtSpeech::EngineState::Error;
                break;
        }
    }

    // The engine cuts off what it is saying when told to say more, so the next text waits
    // until it is ready again.
    void sayNext() {
        if (engine_->state() == QTextToSpeech::Error) {
            if (!waiting_.isEmpty())
                qWarning("Speech is not available: %s", qPrintable(engine_->errorString()));
            waiting_.clear();  // no voice: the texts are dropped
            return;
        }
        while (engine_->state() == QTextToSpeech::Ready && !waiting_.isEmpty()) {
            const QString text = waiting_.dequeue();
            if (!text.trimmed().isEmpty()) engine_->say(text);
        }
    }

    QTextToSpeech* engine_ = nullptr;
    QQueue<QString> waiting_;
};

SpeechWorker* worker() {
    static SpeechWorker* instance = [] {
        // Deliberately never deleted nor joined: the engine may block this thread for ever,
        // and a QThread destroyed while running would abort the process at exit.
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("speech"));
        auto* created = new SpeechWorker;
        created->moveToThread(thread);
        thread->start(QThread::LowPriority);
        return created;
    }();
    return instance;
}

}  // namespace

void QtSpeech::speak(const QString& text) {
    SpeechWorker* target = worker();
    QMetaObject::invokeMethod(
        target, [target, text] { target->enqueue(text); }, Qt::QueuedConnection);
}

QtSpeech::EngineState QtSpeech::engineState() {
    return reportedState;
}

int QtSpeech::utterancesStarted() {
    return started;
}

}  // namespace platform
