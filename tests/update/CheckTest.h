#pragma once

#include <QObject>
#include <memory>

#include "tests/update/UpdateFixture.h"

// What the update-check test classes share: a fresh fixture for each test, and no progress
// window left open by one.
class CheckTest : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<UpdateFixture> f;

private slots:
    void init();
    void cleanup();
};
