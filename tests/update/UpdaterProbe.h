#pragma once

#include "update/cAutoUpdate.h"

// Opens the updater's inner workings to the tests.
class UpdaterProbe : public cAutoUpdate {
public:
    using cAutoUpdate::fParseKey;
};
