#include <QTest>

#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/ProgramInfo.h"
#include "platform/Errors.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/TestRegistry.h"

// The program's identity and the globals start-up fills.
class StartupGlobals : public QObject {
    Q_OBJECT
private slots:
    void init() { mCodeBaseGlv::sReset(); }

    void programIdentity() {
        QCOMPARE(mProgramInfo::GETpProgramName(), QString("Zandrel"));
        QCOMPARE(mProgramInfo::GETpProgramVersion(), QString("2.0.0"));
        QCOMPARE(mProgramInfo::GETpProgramSubName(), QString("Veilwright"));
        QCOMPARE(mProgramInfo::GETpProgramBuild(), QString("030209_1150"));
    }

    void startUpFillsTheGlobals() {
        testsupport::FakeServices fakes;
        fakes.desktop->screen = QSize(1920, 1080);
        mCodebaseStd::sSetFileNameConstants();
        mCodebaseStd::sSetMainScreenResolution();
        mCodebaseStd::sSetPlatformVariable();
        const QString folder = fakes.desktop->preferencesFolder();
        QCOMPARE(mCodeBaseGlv::GETpScreenSettingsFileName(),
                 folder + "Zandrel_2_ScreenSettings.ini");
        QCOMPARE(mCodeBaseGlv::GETpGeneralSettingsFileName(),
                 folder + "Zandrel_2_GeneralSettings.ini");
        QCOMPARE(mCodeBaseGlv::GETpMainScreenWidth(), 1920);
        QCOMPARE(mCodeBaseGlv::GETpMainScreenHeight(), 1080);
        QCOMPARE(mCodeBaseGlv::GETpPlatform(), QString("M"));
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());  // nothing created on disk
    }

    void missingPreferencesFolderThrows() {
        testsupport::FakeServices fakes;
        fakes.desktop->noPreferences = true;
        QVERIFY_THROWS_EXCEPTION(platform::NilObjectError, mCodebaseStd::sSetFileNameConstants());
        QCOMPARE(mCodeBaseGlv::GETpScreenSettingsFileName(), QString());
        QCOMPARE(mCodeBaseGlv::GETpPlatform(), QString());
    }
};

ZANDREL_TEST(StartupGlobals);
#include "tst_StartupGlobals.moc"
