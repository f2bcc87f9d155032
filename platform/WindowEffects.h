#pragma once

class QWidget;

namespace platform {

struct TransitionRequest {
    int type = 0;    // 5 warp fade, 7 cube, 9 flip; 0 when unset
    int option = 0;  // 8 up, 0 down, 1 left, 2 right
    bool hasBackground = false;
    bool hasBackColor = false;
};

class WindowEffects {
public:
    virtual ~WindowEffects() = default;
    // Plays the transition on the window and blocks until it has run. Returns false, at once,
    // when no windowing system can draw it (the caller treats that as refused).
    virtual bool playTransition(QWidget* window, const TransitionRequest& request,
                                double seconds) = 0;
    // Makes the whole window drawn with the given alpha, 0.1 to 1.0.
    virtual void setTransparency(QWidget* window, double alpha) = 0;
};

}  // namespace platform
