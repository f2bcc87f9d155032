#pragma once

#include "platform/Messages.h"

namespace platform {

class QtMessages : public Messages {
public:
    int show(const MessageRequest& request) override;
};

}  // namespace platform
