#pragma once

#include <QApplication>
#include <QObject>
#include <functional>
#include <memory>

namespace testsupport {

using TestFactory = std::function<std::unique_ptr<QObject>()>;
bool registerTest(const char* name, TestFactory factory);

// A test program whose tests need the program's own application class makes it here; the
// others run under a plain QApplication.
using ApplicationFactory = std::function<std::unique_ptr<QApplication>(int& argc, char** argv)>;
bool registerApplication(ApplicationFactory factory);

}  // namespace testsupport

// Registers a Qt Test class with its folder's test program; "program Name" runs it alone.
#define ZANDREL_TEST(Class)                                                  \
    static const bool zandrelRegistered_##Class = testsupport::registerTest( \
        #Class, [] { return std::unique_ptr<QObject>(std::make_unique<Class>()); })
