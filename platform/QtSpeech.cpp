#include "platform/QtSpeech.h"

#include <QQueue>
#include <QTextToSpeech>
#include <QThread>
#include <atomic>
#include <mutex>
#include <utility>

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

// The engine's thread and its worker, made on the first request; after stop() none is made.
// The thread is never deleted: the process ends once it has stopped, or without it.
std::mutex workerMutex;
QThread* workerThread = nullptr;
SpeechWorker* workerInstance = nullptr;
bool stopped = false;

SpeechWorker* worker() {
    if (!workerInstance && !stopped) {
        workerThread = new QThread;
        workerThread->setObjectName(QStringLiteral("speech"));
        workerInstance = new SpeechWorker;
        workerInstance->moveToThread(workerThread);
        workerThread->start(QThread::LowPriority);
    }
    return workerInstance;
}

}  // namespace

void QtSpeech::speak(const QString& text) {
    std::lock_guard lock(workerMutex);
    SpeechWorker* target = worker();
    if (!target) return;
    QMetaObject::invokeMethod(
        target, [target, text] { target->enqueue(text); }, Qt::QueuedConnection);
}

bool QtSpeech::stop(QDeadlineTimer deadline) {
    QThread* thread = nullptr;
    {
        std::lock_guard lock(workerMutex);
        stopped = true;
        SpeechWorker* target = std::exchange(workerInstance, nullptr);
        if (!target) return true;
        thread = workerThread;
        // The engine belongs to its thread and goes there, once the engine is free for it.
        QMetaObject::invokeMethod(
            target,
            [target] {
                delete target;
                QThread::currentThread()->quit();
            },
            Qt::QueuedConnection);
    }
    return thread->wait(deadline);
}

QtSpeech::EngineState QtSpeech::engineState() {
    return reportedState;
}

int QtSpeech::utterancesStarted() {
    return started;
}

}  // namespace platform
