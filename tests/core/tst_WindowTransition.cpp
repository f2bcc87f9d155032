/*
 * Checks that sFXWindowTransition turns effect and direction names into the integer codes it
 * passes to the window-effects service, together with the window and the duration in seconds.
 * Names match in any letter case. An unknown effect or an empty direction gives code 0 for that
 * part. When the service refuses, a message appears only when showError is 1. The last test runs
 * the real QtWindowEffects, which must refuse at once where no windowing system draws.
 */
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "core/CodebaseStd.h"
#include "platform/QtWindowEffects.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/TestRegistry.h"

// The window transition: effect and direction names to the window server's codes.
class WindowTransition : public QObject {
    Q_OBJECT

private slots:
    void namesSelectCodes_data() {
        QTest::addColumn<QString>("effect");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("option");
        QTest::newRow("flip left") << "Flip"
                                   << "Left" << 9 << 1;
        QTest::newRow("flip up") << "Flip"
                                 << "Up" << 9 << 8;
        QTest::newRow("warp fade down") << "WarpFade"
                                        << "Down" << 5 << 0;
        QTest::newRow("cube right") << "Cube"
                                    << "Right" << 7 << 2;
        QTest::newRow("small letters") << "flip"
                                       << "up" << 9 << 8;
        QTest::newRow("capitals") << "CUBE"
                                  << "LEFT" << 7 << 1;
        // The direction still maps when the effect is unknown; only the type falls to 0.
        QTest::newRow("unknown effect") << "Swirl"
                                        << "Right" << 0 << 2;
        // An empty direction gives option 0, the same as Down.
        QTest::newRow("empty direction") << "WarpFade"
                                         << "" << 5 << 0;
    }
    void namesSelectCodes() {
        QFETCH(QString, effect);
        QFETCH(QString, direction);
        QFETCH(int, type);
        QFETCH(int, option);
        testsupport::FakeServices fakes;
        QWidget window;
        // Duration 1, and showError 0, so no message is expected here.
        mCodebaseStd::sFXWindowTransition(effect, direction, 1, 0, &window);
        QCOMPARE(fakes.windowEffects->transitions.size(), 1);
        const auto& played = fakes.windowEffects->transitions.first();
        QCOMPARE(played.window, &window);
        QCOMPARE(played.request.type, type);
        QCOMPARE(played.request.option, option);
        QVERIFY(!played.request.hasBackground);
        QVERIFY(!played.request.hasBackColor);
        // The whole-number duration arrives unchanged, as seconds.
        QCOMPARE(played.seconds, 1.0);
        QVERIFY(fakes.messages->shown.isEmpty());
    }

    void refusalIsReportedOnlyWhenAsked_data() {
        QTest::addColumn<int>("showError");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("0") << 0 << QStringList{};
        // Of the three values, only 1 leads to a message; 0 and 2 stay silent.
        QTest::newRow("1") << 1 << QStringList{"CGS Transition Failed ..."};
        QTest::newRow("2") << 2 << QStringList{};
    }
    void refusalIsReportedOnlyWhenAsked() {
        QFETCH(int, showError);
        QFETCH(QStringList, messages);
        testsupport::FakeServices fakes;
        fakes.windowEffects->refuse = true;
        QWidget window;
        mCodebaseStd::sFXWindowTransition("Flip", "Left", 0, showError, &window);
        // Even a refused transition receives the duration it was given, here 0.
        QCOMPARE(fakes.windowEffects->transitions.first().seconds, 0.0);
        QCOMPARE(fakes.messages->explanations(), messages);
    }

    // Where nothing draws windows (here: the offscreen platform), or the window is not on the
    // screen, the transition is refused at once: no animation runs, so no event is handled
    // meanwhile, and the window stays as it was.
    void qtTransitionIsRefusedWithoutAWindowingSystem() {
        // This is the real effects class, not the fake, run on the offscreen platform.
        platform::QtWindowEffects effects;
        QWidget window;
        window.resize(100, 100);
        bool eventsRan = false;
        // A zero-delay timer fires only if the event loop runs, so it shows whether any call below
        // waited on an animation.
        QTimer probe;
        probe.setSingleShot(true);
        connect(&probe, &QTimer::timeout, this, [&] { eventsRan = true; });
        probe.start(0);
        // The window is not yet shown, so this must fail.
        QVERIFY(!effects.playTransition(&window, {9, 8, false, false}, 1.0));
        window.show();
        // Once shown, the window is still only offscreen, and the call is refused again.
        QVERIFY(!effects.playTransition(&window, {9, 8, false, false}, 1.0));
        // A null window is refused too.
        QVERIFY(!effects.playTransition(nullptr, {9, 8, false, false}, 1.0));
        QVERIFY(!eventsRan);
        // The opacity is left untouched, so the window looks as it did.
        QCOMPARE(window.windowOpacity(), 1.0);
        // The only top-level widget is the test's own window, so no helper window was left behind.
        QCOMPARE(QApplication::topLevelWidgets(), QWidgetList{&window});
    }
};

ZANDREL_TEST(WindowTransition);
#include "tst_WindowTransition.moc"
