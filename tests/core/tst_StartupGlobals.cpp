/*
 * Checks the program's fixed identity strings, and that the start-up routines fill the globals
 * from the fake desktop services without creating files. It also checks that App().Event_Open
 * sweeps pending files abandoned by killed writers. A missing preferences folder must throw before
 * any global is set. init resets the globals before each slot, and each test that needs services
 * makes its own FakeServices for its own scope.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/ProgramInfo.h"
#include "core/Zandrel.h"
#include "platform/Errors.h"
#include "platform/PendingFile.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/FolderEntries.h"
#include "tests/testsupport/PendingFiles.h"
#include "tests/testsupport/TestRegistry.h"

// The program's identity and the globals start-up fills.
class StartupGlobals : public QObject {
    Q_OBJECT
private slots:
    // Without this reset, names set by an earlier test would still be present, and the empty
    // values checked after the throw would prove nothing.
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
        // The file names are set first, then the screen size, then the platform code; each of
        // these reads the fake services.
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
        // Start-up only computes these names; the settings files appear later, when something is
        // saved.
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());  // nothing created on disk
    }

    // Start-up removes what writers killed part-way left pending in the Preferences and Desktop
    // folders, and only that: a file a living writer holds stays, and so does a user's own file
    // of the pattern earlier versions used. A missing Desktop is no failure.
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
        const QString usersOwn = QStringLiteral(".Zandrel-a1B2c3");
        QStringList abandoned;
        // Each folder gets one file left by a killed writer and one file of the user's that
        // happens to share the hidden prefix.
        for (const QString& folder : {preferences, desktopFolder}) {
            abandoned << testsupport::abandonedPendingFile(folder);
            QVERIFY(!abandoned.last().isEmpty());
            QFile file(folder + usersOwn);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write("the user's own"), 14);
        }
        const QStringList before = testsupport::everyEntry(preferences);
        // Named mode is switched on only while the held file is built, so it gets a visible name
        // that newEntries can find.
        platform::PendingFile::useNamedFilesForTesting(true);
        platform::PendingFile held(preferences);
        platform::PendingFile::useNamedFilesForTesting(false);
        // The held file stays open by a living writer through the sweep, so it must survive it.
        held.write("being written");
        const QStringList heldName = testsupport::newEntries(preferences, before);
        QCOMPARE(heldName.size(), 1);
        // The Desktop is taken away only after setup, so setup could still place its files there.
        if (!desktop) fakes.desktop->noDesktop = true;

        App().Event_Open();

        // Beside what start-up writes itself.
        const auto hidden = [](const QString& folder) {
            return testsupport::everyEntry(folder).filter(QStringLiteral(".Zandrel"));
        };
        QCOMPARE(hidden(preferences), (QStringList{usersOwn, heldName.first()}));
        QCOMPARE(hidden(desktopFolder),
                 (desktop ? QStringList{usersOwn} : QStringList{usersOwn, abandoned.last()}));
        for (const QString& folder : {preferences, desktopFolder}) {
            QFile file(folder + usersOwn);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("the user's own"));
        }
        // No messages are expected, which shows that a missing Desktop is not reported to the
        // user.
        QVERIFY(fakes.messages->shown.isEmpty());
    }

    void missingPreferencesFolderThrows() {
        testsupport::FakeServices fakes;
        fakes.desktop->noPreferences = true;
        QVERIFY_THROWS_EXCEPTION(platform::NilObjectError, mCodebaseStd::sSetFileNameConstants());
        // The throw comes before any name is stored, and before the platform code is set.
        QCOMPARE(mCodeBaseGlv::GETpScreenSettingsFileName(), QString());
        QCOMPARE(mCodeBaseGlv::GETpPlatform(), QString());
    }
};

ZANDREL_TEST(StartupGlobals);
#include "tst_StartupGlobals.moc"
