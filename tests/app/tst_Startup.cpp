#include <QFile>
#include <QFileOpenEvent>
#include <QSlider>
#include <QTest>

#include "app/Startup.h"
#include "core/CodeBaseGlv.h"
#include "core/GeneralSettings.h"
#include "core/ScreenSettings.h"
#include "core/Zandrel.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/TestRegistry.h"
#include "update/UpdateChecker.h"
#include "workbench/DocumentMode.h"
#include "workbench/wDecrypt.h"
#include "workbench/wMain.h"

// A normal start: the settings are loaded before the main window sets itself up, a first run
// writes the general settings, and the one argument, or a file-open event, becomes the
// document to open.
class Startup : public QObject {
    Q_OBJECT
    testsupport::FakeServices fakes;

private slots:
    void settingsAreLoadedBeforeTheWindowSetsItselfUp() {
        const QString preferences = fakes.desktop->preferencesFolder();
        const QString general = preferences + QStringLiteral("Zandrel_2_GeneralSettings.ini");
        // A placement left by an earlier run, and nothing else.
        mCodeBaseGlv::SETpScreenSettingsFileName(preferences +
                                                 QStringLiteral("Zandrel_2_ScreenSettings.ini"));
        mScreenSettings::sSavePrefs(QStringLiteral("wMain"), 600, 840, 200, 150, 70);
        mScreenSettings::sReset();
        mCodeBaseGlv::sReset();
        QVERIFY(!QFile::exists(general));
        // The first run checks for updates; here nothing answers, at once.
        update::setUpdateFolder(QUrl(QStringLiteral("http://127.0.0.1:1/autoupdate/")));

        const QString document = fakes.desktop->desktopFolder() + QStringLiteral("a.zn4Enc");
        app::startUp({QStringLiteral("zandrel"), document});

        QVERIFY(wMain::exists());
        wMain* window = wMain::instance();
        QCOMPARE(window->Height(), 600);
        QCOMPARE(window->Width(), 840);
        QCOMPARE(window->Left(), 200);
        QCOMPARE(window->Top(), 150);
        QCOMPARE(window->slideTransparency->value(), 70);
        QCOMPARE(mCodeBaseGlv::GETpPlatform(), QStringLiteral("M"));
        QVERIFY(QFile::exists(general));
        QCOMPARE(mGeneralSettings::GETpUseSpeech(), QStringLiteral("TRUE"));
        QTRY_VERIFY(fakes.speech->spoken.contains(QStringLiteral("Welcome to Zandrel")));
        QVERIFY(fakes.messages->shown.isEmpty());
        QCOMPARE(App().pOpenedFile, document);
    }

    // The Mac hands a document to open as a file-open event: it is taken up like the argument.
    void fileOpenEventOpensTheDocument() {
        DocumentMode::sInstall();  // as start-up does
        if (wDecrypt::exists()) wDecrypt::instance()->hide();
        App().pOpenedFile.clear();

        const QString document = fakes.desktop->desktopFolder() + QStringLiteral("b.zn4Enc");
        QFileOpenEvent event(document);
        QCoreApplication::sendEvent(qApp, &event);

        QCOMPARE(App().pOpenedFile, document);
        QVERIFY(wDecrypt::exists() && wDecrypt::instance()->isVisible());
    }
};

ZANDREL_TEST(Startup);
#include "tst_Startup.moc"
