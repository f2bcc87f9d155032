/*
 * Keeps the current Services set in one function-local static, created on first use with every
 * member null; services() reads it and install() trades it.
 */
#include "platform/Services.h"

namespace platform {

namespace {
std::unique_ptr<Services>& current() {
    static std::unique_ptr<Services> instance = std::make_unique<Services>();
    return instance;
}
}  // namespace

Services& services() {
    return *current();
}

std::unique_ptr<Services> install(std::unique_ptr<Services> replacement) {
    // The swap leaves the previous set in `replacement`, so the caller owns it and can install it
    // back.
    std::swap(current(), replacement);
    return replacement;
}

}  // namespace platform
