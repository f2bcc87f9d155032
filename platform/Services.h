#pragma once

#include <memory>

#include "platform/Desktop.h"
#include "platform/FileDialogs.h"
#include "platform/Http.h"
#include "platform/Messages.h"
#include "platform/Printing.h"
#include "platform/Speech.h"
#include "platform/WindowEffects.h"

namespace platform {

// Everything the program asks of the desktop. Start-up installs the Qt implementations;
// tests install fakes.
struct Services {
    std::unique_ptr<Messages> messages;
    std::unique_ptr<FileDialogs> fileDialogs;
    std::unique_ptr<Printing> printing;
    std::unique_ptr<Speech> speech;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<WindowEffects> windowEffects;
    std::unique_ptr<Http> http;
};

// The installed services; install() replaces them and returns the previous set.
Services& services();
std::unique_ptr<Services> install(std::unique_ptr<Services> replacement);

// The Qt implementations, for the real program.
std::unique_ptr<Services> makeQtServices();

}  // namespace platform
