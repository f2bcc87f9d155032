/*
 * Drives the preferences window against the settings file and the static values in
 * mGeneralSettings, which are what the running program reads. Before every test, init gives fresh
 * fakes, platform "M", the file name constants and reset settings. Each round-trip row writes the
 * stored values, opens the window and checks its ticks. It optionally clicks speech, closes the
 * window one of three ways, then compares both the in-memory values and those reloaded from the
 * file. finish must destroy the window, so the next instance() call builds a new one that reads
 * the stored values afresh.
 */
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/GeneralSettings.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/TestRegistry.h"
#include "windows/wGeneralSettings.h"

namespace {

// Closes the window the way the user chooses and lets it be destroyed.
void finish(wGeneralSettings* window, const QString& how) {
    // The guarded pointer clears itself when the window is destroyed, so the check below proves
    // that closing the window destroys it rather than merely hiding it.
    QPointer<wGeneralSettings> closing = window;
    if (how == "Save")
        window->btnSave->click();
    else if (how == "Cancel")
        window->btnCancel->click();
    else
        window->close();  // the close box
    // The destruction arrives as a posted deferred-delete event, and no event loop runs here.
    // Delivering it now lets the pointer clear before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(closing.isNull());
}

}  // namespace

// The preferences window against the real general-settings file in a temporary folder.
class Preferences : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::FakeServices> fakes;

private slots:
    // Runs before every test and every data row, so no row sees ticks or values left by an earlier
    // one.
    void init() {
        fakes = std::make_unique<testsupport::FakeServices>();
        mCodeBaseGlv::SETpPlatform(QStringLiteral("M"));
        mCodebaseStd::sSetFileNameConstants();
        mGeneralSettings::sReset();
    }
    void cleanup() { fakes.reset(); }

    void roundTripThroughTheSettingsFile_data() {
        QTest::addColumn<QString>("storedUpdate");
        QTest::addColumn<QString>("storedSpeech");
        QTest::addColumn<bool>("updateTicked");
        QTest::addColumn<bool>("speechTicked");
        QTest::addColumn<bool>("toggleSpeech");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("savedUpdate");
        QTest::addColumn<QString>("savedSpeech");
        // Columns, in order: the two stored strings, the expected ticks, whether speech is
        // clicked, how the window closes, and what Save stores.
        QTest::newRow("both true, save unchanged") << "TRUE"
                                                   << "TRUE" << true << true << false << "Save"
                                                   << "TRUE"
                                                   << "TRUE";
        QTest::newRow("lower case ticks and saves in capitals")
            << "true"
            << "false" << true << false << false << "Save"
            << "TRUE"
            << "FALSE";
        QTest::newRow("untick speech and save") << "FALSE"
                                                << "TRUE" << false << true << true << "Save"
                                                << "FALSE"
                                                << "FALSE";
        // Neither an empty string nor "yes" counts as true, and Save writes both back as "FALSE".
        QTest::newRow("empty and other words are unticked")
            << ""
            << "yes" << false << false << false << "Save"
            << "FALSE"
            << "FALSE";
        // Speech is clicked before Cancel, so the row shows that a change in the window is
        // dropped, not just that nothing changed.
        QTest::newRow("cancel stores nothing") << "TRUE"
                                               << "TRUE" << true << true << true << "Cancel"
                                               << "TRUE"
                                               << "TRUE";
        QTest::newRow("close box stores nothing") << "FALSE"
                                                  << "FALSE" << false << false << true << "Close"
                                                  << "FALSE"
                                                  << "FALSE";
    }
    void roundTripThroughTheSettingsFile() {
        QFETCH(QString, storedUpdate);
        QFETCH(QString, storedSpeech);
        QFETCH(bool, updateTicked);
        QFETCH(bool, speechTicked);
        QFETCH(bool, toggleSpeech);
        QFETCH(QString, how);
        QFETCH(QString, savedUpdate);
        QFETCH(QString, savedSpeech);
        mGeneralSettings::sSavePrefs(storedUpdate, storedSpeech);

        wGeneralSettings* window = wGeneralSettings::instance();
        window->Show();
        QCOMPARE(wGeneralSettings::instance(), window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Preferences"));
        QCOMPARE(window->chkUpdateStartup->isChecked(), updateTicked);
        QCOMPARE(window->chkUseSpeech->isChecked(), speechTicked);
        if (toggleSpeech) window->chkUseSpeech->click();
        finish(window, how);

        // What the running program reads, and what the next start reads from the file.
        const QString update = how == "Save" ? savedUpdate : storedUpdate;
        const QString speech = how == "Save" ? savedSpeech : storedSpeech;
        QCOMPARE(mGeneralSettings::GETpUpdateAtStartup(), update);
        QCOMPARE(mGeneralSettings::GETpUseSpeech(), speech);
        // Clearing memory before loading shows that the values really reached the file, not only
        // the static variables.
        mGeneralSettings::sReset();
        mGeneralSettings::sLoadPrefs();
        QCOMPARE(mGeneralSettings::GETpUpdateAtStartup(), update);
        QCOMPARE(mGeneralSettings::GETpUseSpeech(), speech);

        // A new window reads the stored values afresh.
        window = wGeneralSettings::instance();
        // The tick follows a case-insensitive "TRUE", matching the "lower case ticks" row.
        QCOMPARE(window->chkUseSpeech->isChecked(), speech.toUpper() == "TRUE");
        finish(window, QStringLiteral("Cancel"));
    }

    // Only the button height differs by platform: 20 on "M" and 30 on "L". The window size and the
    // button positions are the same for both.
    void buttonsAndKeys_data() {
        QTest::addColumn<QString>("platformCode");
        QTest::addColumn<int>("buttonHeight");
        QTest::newRow("Mac") << "M" << 20;
        QTest::newRow("Linux") << "L" << 30;
    }
    void buttonsAndKeys() {
        QFETCH(QString, platformCode);
        QFETCH(int, buttonHeight);
        // Set before instance() so that the window is built for this platform.
        mCodeBaseGlv::SETpPlatform(platformCode);
        mGeneralSettings::sSavePrefs(QStringLiteral("FALSE"), QStringLiteral("FALSE"));
        wGeneralSettings* window = wGeneralSettings::instance();
        window->Show();
        QCOMPARE(window->size(), QSize(522, 318));
        QCOMPARE(window->btnSave->geometry(), QRect(410, 278, 80, buttonHeight));
        QCOMPARE(window->btnCancel->geometry(), QRect(318, 278, 80, buttonHeight));
        QVERIFY(window->btnSave->isDefault());
        QVERIFY(!window->btnCancel->isDefault());
        window->chkUpdateStartup->setChecked(true);
        // Escape must leave the window open, because no button handles it.
        QTest::keyClick(window, Qt::Key_Escape);  // no cancel button
        QVERIFY(window->isVisible());
        QPointer<wGeneralSettings> closing = window;
        // Return fires the default Save button. The window closes, and the earlier tick is stored
        // as "TRUE".
        QTest::keyClick(window, Qt::Key_Return);  // Return saves
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(closing.isNull());
        QCOMPARE(mGeneralSettings::GETpUpdateAtStartup(), QStringLiteral("TRUE"));
    }
};

ZANDREL_TEST(Preferences);
#include "tst_Preferences.moc"
