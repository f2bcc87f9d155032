/*
 * Builds a Services set in which all seven members hold their Qt implementation. The set is only
 * returned; the caller makes it current with install(), as the program's start-up does with
 * makeQtServices().
 */
#include "platform/QtDesktop.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtHttp.h"
#include "platform/QtMessages.h"
#include "platform/QtPrinting.h"
#include "platform/QtSpeech.h"
#include "platform/QtWindowEffects.h"
#include "platform/Services.h"

namespace platform {

std::unique_ptr<Services> makeQtServices() {
    auto s = std::make_unique<Services>();
    s->messages = std::make_unique<QtMessages>();
    s->fileDialogs = std::make_unique<QtFileDialogs>();
    s->printing = std::make_unique<QtPrinting>();
    s->speech = std::make_unique<QtSpeech>();
    s->desktop = std::make_unique<QtDesktop>();
    s->windowEffects = std::make_unique<QtWindowEffects>();
    s->http = std::make_unique<QtHttp>();
    return s;
}

}  // namespace platform
