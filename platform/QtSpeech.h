#pragma once

#include "platform/Speech.h"

namespace platform {

class QtSpeech : public Speech {
public:
    void speak(const QString& text) override;
};

}  // namespace platform
