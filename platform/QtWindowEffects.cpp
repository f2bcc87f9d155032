#include "platform/QtWindowEffects.h"

#include <QWidget>

namespace platform {

bool QtWindowEffects::playTransition(QWidget*, const TransitionRequest&, double) { return false; }

void QtWindowEffects::setTransparency(QWidget* window, double alpha) {
    if (window) window->setWindowOpacity(alpha);
}

}  // namespace platform
