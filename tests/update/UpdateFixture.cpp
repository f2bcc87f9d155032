/*
 * Builds the update tests' world and puts it back afterwards: the constructor trusts the loopback
 * certificate, points the update folder at the fixture's HTTPS server and installs the checker,
 * and the destructor clears the folder and timeouts. Tests serve a page, run check, and then read
 * what the fake services recorded.
 */
#include "tests/update/UpdateFixture.h"

#include <QDir>
#include <QTest>

#include "core/CodebaseStd.h"
#include "tests/update/LoopbackCertificate.h"
#include "update/UpdateChecker.h"

UpdateFixture::UpdateFixture() {
    // Trust comes first, so the checker accepts the server's test certificate on its first
    // request.
    trustLoopbackCertificate();
    // The page at pagePath lies under this folder, so servePage answers what the checker asks for.
    update::setUpdateFolder(server.url(QStringLiteral("/autoupdate/")));
    update::installUpdateChecker();
}

UpdateFixture::~UpdateFixture() {
    // Zero puts each limit back to its default; the address test reads a page timeout of 5 after
    // setting 0.
    update::setUpdateFolder({});
    update::setPageTimeoutSeconds(0);
    update::setDownloadStallSeconds(0);
}

void UpdateFixture::servePage(const QByteArray& page) {
    server.serve(pagePath, page);
}

QByteArray UpdateFixture::page(const QByteArray& version, const QByteArray& url,
                               const QByteArray& name, const QByteArray& description) {
    return "<html><body>\n<version>" + version + "</version>\n<url>" + url + "</url>\n<name>" +
           name + "</name>\n<description>" + description + "</description>\n</body></html>\n";
}

void UpdateFixture::check(bool showResult) {
    mCodebaseStd::sCheckForUpdates(showResult, &window);
}

QStringList UpdateFixture::desktopFiles() const {
    return QDir(fakes.desktop->desktopFolder()).entryList(QDir::Files | QDir::Hidden);
}

QString UpdateFixture::desktopPath(const QString& name) const {
    return fakes.desktop->desktopFolder() + name;
}

void UpdateFixture::verifyDialog(const QString& expected) const {
    const QList<platform::MessageRequest>& shown = fakes.messages->shown;
    if (expected.isEmpty()) {
        QCOMPARE(shown.size(), 0);
        return;
    }
    QCOMPARE(shown.size(), 1);
    const platform::MessageRequest& box = shown.first();
    QCOMPARE(box.icon, platform::MessageIcon::Stop);
    // An offer is shown without a parent, while the other two dialogs are attached to the
    // fixture's window.
    if (expected == QLatin1String("offer")) {
        QVERIFY(box.message.startsWith(QStringLiteral("Version Available:  ")));
        QCOMPARE(box.buttons, (QStringList{"Download Now", "Cancel"}));
        QCOMPARE(box.parent, nullptr);
    } else if (expected == QLatin1String("latest")) {
        QCOMPARE(box.message, QStringLiteral("Version Download for ZANDREL_OSX\n"
                                             "You Currently Have the Latest Version ..."));
        QCOMPARE(box.explanation, QStringLiteral("Please Try Again at a Later Date ..."));
        QCOMPARE(box.buttons, QStringList{"Close"});
        QCOMPARE(box.parent, &window);
    } else {
        // Any other non-empty name must be "unavailable", so a misspelt name fails here rather
        // than passing unchecked.
        QCOMPARE(expected, QStringLiteral("unavailable"));
        QCOMPARE(box.message,
                 QStringLiteral("Version Download for ZANDREL_OSX\nCurrently Unavailable ..."));
        QCOMPARE(box.explanation, QStringLiteral("Please Try Again Later ..."));
        QCOMPARE(box.buttons, QStringList{"Close"});
        QCOMPARE(box.parent, &window);
    }
}
