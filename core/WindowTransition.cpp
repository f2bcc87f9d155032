/*
 * Maps an effect name and a direction name onto the numeric type and option of a platform
 * transition request, then asks the platform's window effects to play it on the window.
 */
#include <QWidget>

#include "core/CodebaseStd.h"
#include "platform/Services.h"

namespace mCodebaseStd {

namespace {

bool sameName(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

void sFXWindowTransition(const QString& effect, const QString& direction, int duration,
                         int showError, QWidget* window) {
    // A name outside the tables leaves that field as a new request has it.
    platform::TransitionRequest request;
    // Names match without regard to case, so "flip" gives type 9.
    if (sameName(effect, "WarpFade"))
        request.type = 5;
    else if (sameName(effect, "Flip"))
        request.type = 9;
    else if (sameName(effect, "Cube"))
        request.type = 7;

    if (sameName(direction, "Up"))
        request.option = 8;
    else if (sameName(direction, "Down"))
        request.option = 0;
    else if (sameName(direction, "Left"))
        request.option = 1;
    else if (sameName(direction, "Right"))
        request.option = 2;

    request.hasBackground = false;
    request.hasBackColor = false;

    // The duration passes through float before double, so an int beyond float's 24-bit precision
    // is rounded: 16777217 becomes 16777216.
    const bool played = platform::services().windowEffects->playTransition(
        window, request, static_cast<double>(static_cast<float>(duration)));
    // The warning appears only when showError is exactly 1; any other value keeps a failed
    // transition silent.
    if (!played && showError == 1)
        sDisplayWarningMessage(QStringLiteral("CGS Transition Failed ..."));
}

}  // namespace mCodebaseStd
