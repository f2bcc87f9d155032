#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace testsupport {

using TestFactory = std::function<std::unique_ptr<QObject>()>;
bool registerTest(const char* name, TestFactory factory);

}  // namespace testsupport

// Registers a Qt Test class with its folder's test program; "program Name" runs it alone.
#define ZANDREL_TEST(Class)                                                  \
    static const bool zandrelRegistered_##Class = testsupport::registerTest( \
        #Class, [] { return std::unique_ptr<QObject>(std::make_unique<Class>()); })
