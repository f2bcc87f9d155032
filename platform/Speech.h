#pragma once

#include <QString>

namespace platform {

class Speech {
public:
    virtual ~Speech() = default;
    // Queues the text for the synthesizer and returns at once; never blocks its caller.
    // Without an engine or sound device the text is dropped silently.
    virtual void speak(const QString& text) = 0;
};

}  // namespace platform
