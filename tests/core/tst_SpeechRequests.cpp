#include <QMutex>
#include <QPointer>
#include <QTest>
#include <QWaitCondition>

#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/GeneralSettings.h"
#include "core/SpeechThread.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/TestRegistry.h"

namespace {
// A speech service that holds each text until the test lets it go.
class SlowSpeech : public platform::Speech {
public:
    void speak(const QString& text) override {
        QMutexLocker locker(&lock);
        while (!released) wake.wait(&lock);
        spoken << text;
    }
    void release() {
        QMutexLocker locker(&lock);
        released = true;
        wake.wakeAll();
    }
    QStringList texts() {
        QMutexLocker locker(&lock);
        return spoken;
    }
    QMutex lock;
    QWaitCondition wake;
    bool released = false;
    QStringList spoken;
};

// A speech service that notes the thread that hands it each text.
class ThreadNotingSpeech : public platform::Speech {
public:
    void speak(const QString&) override {
        QMutexLocker locker(&lock);
        threads << QPointer<QThread>(QThread::currentThread());
    }
    QList<QPointer<QThread>> seen() {
        QMutexLocker locker(&lock);
        return threads;
    }
    QMutex lock;
    QList<QPointer<QThread>> threads;
};
}  // namespace

// Speaking starts a thread that hands the text to the synthesizer; no caller waits.
class SpeechRequests : public QObject {
    Q_OBJECT
private slots:
    void init() {
        mCodeBaseGlv::sReset();
        mGeneralSettings::sReset();
    }

    void preferenceDecides_data() {
        QTest::addColumn<QString>("useSpeech");
        QTest::addColumn<bool>("announced");
        QTest::newRow("TRUE") << "TRUE" << true;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("FALSE") << "FALSE" << false;
        QTest::newRow("empty") << "" << false;
    }
    void preferenceDecides() {
        QFETCH(QString, useSpeech);
        QFETCH(bool, announced);
        testsupport::FakeServices fakes;
        mCodebaseStd::sSetFileNameConstants();
        mGeneralSettings::sSavePrefs("TRUE", useSpeech);
        mCodebaseStd::sSpeakText_IfSet("announcement");
        if (announced) {
            QTRY_COMPARE_WITH_TIMEOUT(fakes.speech->spoken, QStringList{"announcement"}, 5000);
        } else {
            QTest::qWait(50);
            QVERIFY(fakes.speech->spoken.isEmpty());
        }
        // Asked for directly, the text is spoken whatever the preference.
        mCodebaseStd::sSpeakText("on request");
        QTRY_VERIFY_WITH_TIMEOUT(fakes.speech->spoken.contains("on request"), 5000);
    }

    // The speech service here holds the text until the test lets it go: the request returns
    // at all only if its caller does not wait for the speaking.
    void callerNeverWaits() {
        testsupport::FakeServices fakes;
        auto* slow = new SlowSpeech;
        platform::services().speech.reset(slow);
        mCodebaseStd::sSpeakText(QString(100000, 'a'));
        QVERIFY(slow->texts().isEmpty());
        slow->release();
        QTRY_COMPARE_WITH_TIMEOUT(slow->texts().size(), 1, 5000);
        QCOMPARE(slow->texts().first().size(), 100000);
    }

    // Nobody keeps the speech thread: the one that speaking starts deletes itself once done.
    void threadDeletesItselfWhenDone() {
        testsupport::FakeServices fakes;
        auto* noting = new ThreadNotingSpeech;
        platform::services().speech.reset(noting);
        mCodebaseStd::sSpeakText(QString());
        QTRY_COMPARE_WITH_TIMEOUT(noting->seen().size(), 1, 5000);
        const QPointer<QThread> thread = noting->seen().first();
        QVERIFY(qobject_cast<tSpeechThread*>(thread.data()) || thread.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), 5000);
    }
};

ZANDREL_TEST(SpeechRequests);
#include "tst_SpeechRequests.moc"
