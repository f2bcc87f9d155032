#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "core/ScreenSettings.h"
#include "tests/testsupport/OffscreenScreens.h"
#include "tests/testsupport/RowInChild.h"

namespace testsupport {

enum class Fit { AsStored, OnTheDesktop, OnOneScreen };

// The columns of a placement table: the screens a row runs on, the stored placement (height,
// width, left, top) and the fit it must get; rows choose their screens from these two.
inline const QList<QRect> kOneScreen{{0, 0, 1280, 1024}};
inline const QList<QRect> kTwoScreens{{0, 0, 1280, 1024}, {1280, 0, 1024, 768}};
inline void placementColumns() {
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<Fit>("fit");
}

// A window fitted to the screens: no larger than the desktop they make and a grip of it on one
// of them; wholly on the desktop, or on one screen, where `fit` asks for it.
inline void verifyFitsTheScreens(const QWidget* window, Fit fit) {
    const QRect frame = window->frameGeometry();
    const QString place = QStringLiteral("%1 x %2 at %3, %4")
                              .arg(frame.width())
                              .arg(frame.height())
                              .arg(frame.x())
                              .arg(frame.y());
    const QRect desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    QVERIFY2(frame.width() <= desktop.width() && frame.height() <= desktop.height(),
             qPrintable(place));
    bool gripOnAScreen = false;
    bool onOneScreen = false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect on = screen->availableGeometry().intersected(frame);
        gripOnAScreen |= on.width() >= 32 && on.height() >= 32;
        onOneScreen |= screen->availableGeometry().contains(frame);
    }
    QVERIFY2(gripOnAScreen, qPrintable(place));
    if (fit != Fit::AsStored) QVERIFY2(desktop.contains(frame), qPrintable(place));
    if (fit == Fit::OnOneScreen) QVERIFY2(onOneScreen, qPrintable(place));
}

// The test of a placement table's row: each row has screens of its own, so it runs in a child
// process, which stores the row's placement under `key`, opens and shows the window through
// `open` and checks, once the window shows in its frame, that it is as stored where the row
// says so, and fitted to the screens in any case.
template <typename Open>
void verifyStoredPlacement(const QObject* test, const QString& key, Open open) {
    QFETCH(QList<QRect>, screens);
    const OffscreenScreens configured(screens);
    if (ranInChild(test, configured.environment())) return;
    QFETCH(QList<int>, stored);
    QFETCH(Fit, fit);
    QCOMPARE(QGuiApplication::screens().size(), screens.size());
    mScreenSettings::sSavePrefs(key, stored[0], stored[1], stored[2], stored[3], 100);
    auto* window = open();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    if (fit == Fit::AsStored) {
        QCOMPARE((QList<int>{window->Height(), window->Width(), window->Left(), window->Top()}),
                 stored);
    }
    verifyFitsTheScreens(window, fit);
}

}  // namespace testsupport
