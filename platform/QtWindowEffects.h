/*
 * The Qt-backed WindowEffects, playing transitions over a picture of the window and setting its
 * opacity.
 */
#pragma once

#include "platform/WindowEffects.h"

namespace platform {

class QtWindowEffects : public WindowEffects {
public:
    bool playTransition(QWidget* window, const TransitionRequest& request, double seconds) override;
    void setTransparency(QWidget* window, double alpha) override;
};

}  // namespace platform
