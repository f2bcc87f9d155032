#include "app/ZandrelApplication.h"
#include "tests/testsupport/TestRegistry.h"

// The app tests run under the program's own application class, as the program does.
static const bool zandrelApplicationRegistered =
    testsupport::registerApplication([](int& argc, char** argv) -> std::unique_ptr<QApplication> {
        return std::make_unique<ZandrelApplication>(argc, argv);
    });
