#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace testsupport {

enum class Fit { AsStored, OnTheDesktop, OnOneScreen };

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

}  // namespace testsupport
