#pragma once

#include "platform/Messages.h"

namespace platform {

class QtMessages : public Messages {
public:
    int show(const MessageRequest& request) override;

    // A plain text as rich text that shows every blank and line end as written.
    static QString richText(const QString& plain);
};

}  // namespace platform
