/*
 * Installs FakeServices in an inner block and checks that the global messages service points to
 * the fake there, that a shown box's explanation is recorded, and that the earlier service
 * returns.
 */
#include <QTest>

#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/TestRegistry.h"

// The fakes replace the installed services for their lifetime only.
class ServicesInstall : public QObject {
    Q_OBJECT
private slots:
    void fakesAreInstalledAndRestored() {
        platform::Messages* before = platform::services().messages.get();
        {
            testsupport::FakeServices fakes;
            QCOMPARE(platform::services().messages.get(), fakes.messages);
            platform::services().messages->show({platform::MessageIcon::Note, "M", "E", {}, {}});
            QCOMPARE(fakes.messages->explanations(), QStringList{"E"});
        }
        // The fakes' destructor at the block's end restored this pointer.
        QCOMPARE(platform::services().messages.get(), before);
    }
};

ZANDREL_TEST(ServicesInstall);
#include "tst_ServicesInstall.moc"
