// A speech engine that is still loading when the program ends: it waits for a sound device that
// never answers, until the exit tears its library down; then its loading goes on with what the
// library held, released by then, as a real engine's does when an exit tears the libraries down
// under a thread that is still in them. The tear-down waits for that loading, so an exit that
// runs it while the engine loads always ends in the crash that such a race risks.
//
// It stands in for the system's engine only in a program started with its folder on
// QT_PLUGIN_PATH: it ranks above every other engine.
#include <QTextToSpeechEngine>
#include <QTextToSpeechPlugin>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace {

std::mutex mutex;
std::condition_variable changed;
bool tornDown = false;
bool loaded = false;
// What the engine loads from; the library's tear-down releases it.
QString* voiceName = new QString(QStringLiteral("stuck"));

struct TearDown {
    ~TearDown() {
        std::unique_lock lock(mutex);
        delete std::exchange(voiceName, nullptr);
        tornDown = true;
        changed.notify_all();
        changed.wait(lock, [] { return loaded; });
    }
} tearDown;

class StuckEngine : public QTextToSpeechEngine {
public:
    explicit StuckEngine(QObject* parent) : QTextToSpeechEngine(parent) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [] { return tornDown; });
        voice_ = createVoice(*voiceName, QLocale(), QVoice::Unknown, QVoice::Other, {});
        loaded = true;
        changed.notify_all();
    }

    QList<QLocale> availableLocales() const override { return {QLocale()}; }
    QList<QVoice> availableVoices() const override { return {voice_}; }
    void say(const QString&) override {}
    void stop(QTextToSpeech::BoundaryHint) override {}
    void pause(QTextToSpeech::BoundaryHint) override {}
    void resume() override {}
    double rate() const override { return 0; }
    bool setRate(double) override { return false; }
    double pitch() const override { return 0; }
    bool setPitch(double) override { return false; }
    QLocale locale() const override { return QLocale(); }
    bool setLocale(const QLocale&) override { return false; }
    double volume() const override { return 1; }
    bool setVolume(double) override { return false; }
    QVoice voice() const override { return voice_; }
    bool setVoice(const QVoice&) override { return false; }
    QTextToSpeech::State state() const override { return QTextToSpeech::Ready; }
    QTextToSpeech::ErrorReason errorReason() const override {
        return QTextToSpeech::ErrorReason::NoError;
    }
    QString errorString() const override { return {}; }

private:
    QVoice voice_;
};

class StuckSpeechPlugin : public QObject, public QTextToSpeechPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.qt.speech.tts.plugin/6.0" FILE "StuckSpeech.json")
    Q_INTERFACES(QTextToSpeechPlugin)
public:
    QTextToSpeechEngine* createTextToSpeechEngine(const QVariantMap&, QObject* parent,
                                                  QString*) const override {
        return new StuckEngine(parent);
    }
};

}  // namespace

#include "StuckSpeech.moc"
