#include "platform/QtSpeech.h"

namespace platform {

void QtSpeech::speak(const QString&) {}

}  // namespace platform
