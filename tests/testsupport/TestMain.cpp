/*
 * Runs the test program. Test classes and an optional application factory register themselves in
 * function-local statics. main then picks the platform and a temporary home, builds the
 * application, and runs either the class named by the first argument or every registered class in
 * name order.
 */
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <map>
#include <string>

#include "platform/ProcessSignals.h"
#include "tests/testsupport/TestRegistry.h"

namespace testsupport {

namespace {
// A function-local static, so registrations from other files' static initialisers find the map
// built whatever order files initialise in.
std::map<std::string, TestFactory>& registry() {
    static std::map<std::string, TestFactory> tests;
    return tests;
}
ApplicationFactory& applicationFactory() {
    static ApplicationFactory factory;
    return factory;
}
}  // namespace

// Returns true so a registration can initialise a namespace-scope variable; emplace keeps the
// first class of a duplicate name.
bool registerTest(const char* name, TestFactory factory) {
    registry().emplace(name, std::move(factory));
    return true;
}

bool registerApplication(ApplicationFactory factory) {
    applicationFactory() = std::move(factory);
    return true;
}

}  // namespace testsupport

// Runs the named test class, passing the remaining arguments to Qt Test, or every class.
int main(int argc, char** argv) {
    // As the program's main() does first.
    platform::setUpProcessSignals();
    // Offscreen unless the caller chose a platform, set before the application exists, which reads
    // it.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Nothing a test does may touch the user's own home, configuration or Desktop.
    QTemporaryDir home;
    // Each variable gets its own subfolder of one temporary folder, such as its path plus "/HOME",
    // removed when main returns.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, (home.path() + QLatin1Char('/') + QLatin1String(name)).toUtf8());
    const auto& factory = testsupport::applicationFactory();
    const std::unique_ptr<QApplication> application =
        factory ? factory(argc, argv) : std::make_unique<QApplication>(argc, argv);
    auto& tests = testsupport::registry();
    QStringList arguments = QApplication::arguments();
    const QString program = arguments.takeFirst();
    int failures = 0;
    // A first argument without a dash names a class, as in "Class -datatags"; the rest go to Qt
    // Test.
    if (!arguments.isEmpty() && !arguments.first().startsWith(QLatin1Char('-'))) {
        const auto found = tests.find(arguments.takeFirst().toStdString());
        if (found == tests.end()) {
            std::fprintf(stderr, "no such test class\n");
            return 2;
        }
        auto test = found->second();
        return QTest::qExec(test.get(), QStringList{program} + arguments);
    }
    // Results add up, so the exit code is zero only when every class returned zero.
    for (const auto& [name, factory] : tests) {
        auto test = factory();
        failures += QTest::qExec(test.get(), QStringList{program} + arguments);
    }
    return failures;
}
