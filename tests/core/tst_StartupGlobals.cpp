#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/ProgramInfo.h"
#include "core/Zandrel.h"
#include "platform/Errors.h"
#include "platform/PendingFile.h"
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

    // Start-up removes the hidden files that writers killed part-way left in the Preferences
    // and Desktop folders, and only those: a file a living writer holds stays. A missing
    // Desktop is no failure.
    void startUpSweepsAbandonedFiles_data() {
        QTest::addColumn<bool>("desktop");
        QTest::newRow("both folders") << true;
        QTest::newRow("no Desktop") << false;
    }
    void startUpSweepsAbandonedFiles() {
        QFETCH(bool, desktop);
        testsupport::FakeServices fakes;
        const QString preferences = fakes.desktop->preferencesFolder();
        const QString desktopFolder = fakes.desktop->desktopFolder();
        for (const QString& folder : {preferences, desktopFolder}) {
            QFile abandoned(folder + ".Zandrel-a1B2c3");
            QVERIFY(abandoned.open(QIODevice::WriteOnly));
            abandoned.write("partial clear text");
        }
        platform::PendingFile::useNamedFilesForTesting(true);
        platform::PendingFile held(preferences);
        platform::PendingFile::useNamedFilesForTesting(false);
        held.write("being written");
        const auto hidden = [](const QString& folder) {
            return QDir(folder).entryList({".Zandrel-*"}, QDir::Files | QDir::Hidden);
        };
        const QStringList heldName =
            hidden(preferences).filter(QRegularExpression("^(?!.*a1B2c3)"));
        QCOMPARE(heldName.size(), 1);
        if (!desktop) fakes.desktop->noDesktop = true;

        App().Event_Open();

        QCOMPARE(hidden(preferences), heldName);
        QCOMPARE(hidden(desktopFolder), desktop ? QStringList() : QStringList{".Zandrel-a1B2c3"});
        QVERIFY(fakes.messages->shown.isEmpty());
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
