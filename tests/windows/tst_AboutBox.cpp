/*
 * Opens the about box for each platform code and checks its title, size, labels, version line and
 * Close button. It then checks that Escape leaves the box open and that Return closes and deletes
 * it. The two rows differ only in the platform code, which changes the code in the version line
 * and the button's height, 20 or 30.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/CodeBaseGlv.h"
#include "tests/testsupport/TestRegistry.h"
#include "windows/wAbout.h"

// The about box: its labels, the platform's button height, one instance, Return closes it.
class AboutBox : public QObject {
    Q_OBJECT
private slots:
    void showsIdentityAndVersionLine_data() {
        QTest::addColumn<QString>("platformCode");
        QTest::addColumn<QString>("versionLine");
        QTest::addColumn<int>("buttonHeight");
        QTest::newRow("Mac") << "M"
                             << "2.0.0 - M - 030209_1150" << 20;
        QTest::newRow("Linux") << "L"
                               << "2.0.0 - L - 030209_1150" << 30;
    }
    void showsIdentityAndVersionLine() {
        QFETCH(QString, platformCode);
        QFETCH(QString, versionLine);
        QFETCH(int, buttonHeight);
        // The platform is set before instance() builds the box, because the version line and the
        // button height expected by the row depend on it.
        mCodeBaseGlv::SETpPlatform(platformCode);
        wAbout* about = wAbout::instance();
        about->Show();
        QCOMPARE(wAbout::instance(), about);  // choosing About twice leaves one box
        QCOMPARE(about->windowTitle(), QStringLiteral("About ..."));
        QCOMPARE(about->size(), QSize(406, 433));
        QCOMPARE(about->sttProgramName->text(), QStringLiteral("Zandrel"));
        QCOMPARE(about->sttProgramSubName->text(), QStringLiteral("Veilwright"));
        QCOMPARE(about->sttVersion->text(), versionLine);
        QVERIFY(about->sttCopyright->text().startsWith(QStringLiteral("Copyright \u00A9 ")));
        // The button is centred: (406 - 80) / 2 = 163.
        QCOMPARE(about->btnClose->geometry(), QRect(163, 393, 80, buttonHeight));
        QVERIFY(about->btnClose->isDefault());

        // Escape is no cancel button; Return presses the default button and closes the box.
        QTest::keyClick(about, Qt::Key_Escape);
        QVERIFY(about->isVisible());
        // The guarded pointer turns null once the box is deleted, so the test can check the
        // deletion without using a dangling pointer.
        QPointer<wAbout> closing = about;
        QTest::keyClick(about, Qt::Key_Return);
        // Deleting the closed box is a posted deferred-delete event; sending it now lets the
        // checks below see the box gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(closing.isNull());
        QVERIFY(!wAbout::exists());
    }
};

ZANDREL_TEST(AboutBox);
#include "tst_AboutBox.moc"
