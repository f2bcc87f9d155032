#include "tests/update/UpdateFixture.h"

#include <QDir>

#include "core/CodebaseStd.h"
#include "tests/update/LoopbackCertificate.h"
#include "update/UpdateChecker.h"

UpdateFixture::UpdateFixture() {
    trustLoopbackCertificate();
    update::setUpdateFolder(server.url(QStringLiteral("/autoupdate/")));
    update::installUpdateChecker();
}

UpdateFixture::~UpdateFixture() {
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
