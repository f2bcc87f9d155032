/*
 * Runs one start-up with the fake desktop reporting no Preferences folder, then reads what the
 * fakes recorded: the one warning, the settings left empty, the window placed at its defaults and
 * the spoken greeting. Every check comes after app::startUp has returned.
 */
#include <QTest>

#include "app/Startup.h"
#include "core/CodeBaseGlv.h"
#include "core/GeneralSettings.h"
#include "core/Zandrel.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/TestRegistry.h"
#include "workbench/wMain.h"

// Without a Preferences folder, start-up warns once and the window still opens with its
// defaults, speech on and no update check.
class StartupFailure : public QObject {
    Q_OBJECT
    testsupport::FakeServices fakes;

private slots:
    void warnsAndGoesOn() {
        fakes.desktop->noPreferences = true;
        app::startUp({QStringLiteral("zandrel")});
        // Comparing with a one-item list checks the warning's text and that it was shown only
        // once.
        QCOMPARE(
            fakes.messages->explanations(),
            QStringList{"Startup Exception: 1010\nPlease Contact:  support@zandrel.example ..."});
        QCOMPARE(fakes.messages->shown[0].message, QStringLiteral("WARNING:"));
        QVERIFY(fakes.desktop->badges.isEmpty());
        // An empty platform code and update setting show that nothing was read from settings files
        // on this start.
        QCOMPARE(mCodeBaseGlv::GETpPlatform(), QString());
        QCOMPARE(mGeneralSettings::GETpUpdateAtStartup(), QString());
        wMain* window = wMain::instance();
        QVERIFY(window->isVisible());
        QCOMPARE(window->Left(), 45);
        QCOMPARE(window->Top(), 100);
        QTRY_VERIFY(fakes.speech->spoken.contains(QStringLiteral("Welcome to Zandrel")));
    }
};

ZANDREL_TEST(StartupFailure);
#include "tst_StartupFailure.moc"
