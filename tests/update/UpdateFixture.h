#pragma once

#include <QWidget>
#include <memory>

#include "tests/testsupport/FakeServices.h"
#include "tests/update/LoopbackServer.h"

// Fake desktop services, a loopback HTTPS update server that the checker asks, and a window for
// the checks to be attached to; everything is put back when the fixture goes.
struct UpdateFixture {
    UpdateFixture();
    ~UpdateFixture();

    // Serves the update page and returns its path.
    void servePage(const QByteArray& page);
    static QByteArray page(const QByteArray& version, const QByteArray& url = {},
                           const QByteArray& name = {}, const QByteArray& description = {});
    // Runs the installed check as the program does.
    void check(bool showResult);
    // Checks that exactly the expected dialog ("offer", "latest", "unavailable"; empty: none)
    // was shown, with its full texts.
    void verifyDialog(const QString& expected) const;
    // The files in the fake Desktop folder.
    QStringList desktopFiles() const;
    QString desktopPath(const QString& name) const;

    static inline const QString pagePath = QStringLiteral("/autoupdate/zandrel_osx.html");

    testsupport::FakeServices fakes;
    LoopbackServer server{true};
    QWidget window;
};
