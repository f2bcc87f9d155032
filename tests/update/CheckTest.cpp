#include "tests/update/CheckTest.h"

#include <QTest>

#include "update/wAutoUpdate.h"

void CheckTest::init() {
    f = std::make_unique<UpdateFixture>();
}

void CheckTest::cleanup() {
    QCOMPARE(wAutoUpdate::existing(), nullptr);
    f.reset();
}
