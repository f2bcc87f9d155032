#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/GeneralSettings.h"
#include "core/ScreenSettings.h"
#include "core/Zandrel.h"
#include "tests/core/SettingsFiles.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/RowInChild.h"
#include "tests/testsupport/ScreenFit.h"
#include "tests/testsupport/TestRegistry.h"
#include "workbench/GhostField.h"
#include "workbench/wMain.h"

// The main window's set-up, placement, transparency, its control handlers and its close.
class MainWindowSetup : public QObject {
    Q_OBJECT
    testsupport::FakeServices fakes;
    wMain* window = nullptr;
    int updateChecks = 0;

private slots:
    void initTestCase() {
        mCodebaseStd::setUpdateChecker([this](bool showResult, QWidget* parent) {
            QVERIFY(!showResult);
            QCOMPARE(parent, wMain::build());
            ++updateChecks;
        });
        App().Event_Open();
        // A row run in a process of its own opens the window itself, as start-up does.
        if (testsupport::isRowInChild()) return;
        window = wMain::instance();
        // The first run has speech on: the welcome of this opening is spoken once.
        QTRY_COMPARE(fakes.speech->spoken, QStringList{"Welcome to Zandrel"});
    }

    // Nothing stored: the designed size at left 45, top 100, opaque; the stored transparency
    // itself becomes 100.
    void firstRunPlacement() {
        QCOMPARE(window->Width(), 840);
        QCOMPARE(window->Height(), 500);
        QCOMPARE(window->Left(), 45);
        QCOMPARE(window->Top(), 100);
        QCOMPARE(window->slideTransparency->value(), 100);
        QCOMPARE(mScreenSettings::GETpWinTransp(), 100);
        QVERIFY(!fakes.windowEffects->alphas.isEmpty());
        QCOMPARE(fakes.windowEffects->alphas.last(), 1.0);
    }

    void placement_data() {
        QTest::addColumn<QList<int>>("stored");    // height, width, left, top, transparency
        QTest::addColumn<QList<int>>("expected");  // height, width, left, top, slider
        QTest::addColumn<int>("storedTransparency");
        QTest::newRow("smallest") << QList<int>{319, 839, 0, 0, 10}
                                  << QList<int>{320, 840, 45, 100, 100} << 100;
        QTest::newRow("at the limits")
            << QList<int>{320, 840, 45, 100, 11} << QList<int>{320, 840, 45, 100, 11} << 11;
        QTest::newRow("just inside")
            << QList<int>{600, 840, 44, 99, 55} << QList<int>{600, 840, 45, 100, 55} << 55;
        QTest::newRow("elsewhere")
            << QList<int>{650, 840, 300, 200, 0} << QList<int>{650, 840, 300, 200, 100} << 100;
        QTest::newRow("screen to the left and above")
            << QList<int>{500, 840, -200, -5, 80} << QList<int>{500, 840, -200, -5, 80} << 80;
    }
    void placement() {
        QFETCH(QList<int>, stored);
        QFETCH(QList<int>, expected);
        QFETCH(int, storedTransparency);
        mScreenSettings::sSavePrefs(QStringLiteral("wMain"), stored[0], stored[1], stored[2],
                                    stored[3], stored[4]);
        window->sGetWindowPosition();
        QCOMPARE(window->Height(), expected[0]);
        QCOMPARE(window->Width(), expected[1]);
        QCOMPARE(window->Left(), expected[2]);
        QCOMPARE(window->Top(), expected[3]);
        QCOMPARE(window->slideTransparency->value(), expected[4]);
        QVERIFY(qAbs(fakes.windowEffects->alphas.last() - expected[4] / 100.0) < 1.0 / 255);
        QCOMPARE(mScreenSettings::GETpWinTransp(), storedTransparency);
    }

    // A hand-edited file may hold any number. A size or position no window or screen has counts
    // as none stored, so the window still opens on the screen.
    void damagedPlacement_data() {
        QTest::addColumn<QStringList>("stored");  // height, width, left, top
        QTest::addColumn<QList<int>>("expected");
        const QList<int> firstRun{500, 840, 45, 100};
        QTest::newRow("largest Integer") << QStringList(4, "2147483647") << firstRun;
        QTest::newRow("past the largest") << QStringList(4, "99999999999") << firstRun;
        QTest::newRow("smallest Integer") << QStringList(4, "-2147483648") << firstRun;
        QTest::newRow("past the smallest") << QStringList(4, "-99999999999") << firstRun;
    }
    void damagedPlacement() {
        QFETCH(QStringList, stored);
        QFETCH(QList<int>, expected);
        settingsfiles::write(mCodeBaseGlv::GETpScreenSettingsFileName(),
                             settingsfiles::screenSettings(stored + QStringList{"80"}));
        mScreenSettings::sLoadPrefs();
        window->sGetWindowPosition();
        QCOMPARE((QList<int>{window->Height(), window->Width(), window->Left(), window->Top()}),
                 expected);
        QCOMPARE(window->slideTransparency->value(), 80);
    }

    // A stored size and place are fitted to the screens before the window shows: never larger
    // than the screens it can be on, and moved wholly onto the nearest one when none holds a
    // grip of it; a window partly on them stays as stored. Each row has its own screens, so it
    // runs in a process of its own, which opens the window as start-up does.
    void storedPlacementFitsTheScreens_data() {
        testsupport::placementColumns();
        using testsupport::Fit;
        const auto& one = testsupport::kOneScreen;
        const auto& two = testsupport::kTwoScreens;
        QTest::newRow("32000 x 32000 far above left")
            << one << QList<int>{32000, 32000, -32000, -32000} << Fit::OnOneScreen;
        QTest::newRow("32000 x 32000 far below right, two screens")
            << two << QList<int>{32000, 32000, 32000, 32000} << Fit::OnOneScreen;
        QTest::newRow("larger than both screens, on them")
            << two << QList<int>{5000, 5000, 100, 120} << Fit::OnTheDesktop;
        QTest::newRow("900 x 700 below right")
            << one << QList<int>{700, 900, 5000, 3000} << Fit::OnOneScreen;
        QTest::newRow("right of both screens")
            << two << QList<int>{600, 900, 5000, 200} << Fit::OnOneScreen;
        QTest::newRow("across both screens")
            << two << QList<int>{600, 2000, 200, 100} << Fit::AsStored;
        QTest::newRow("partly off the left edge")
            << one << QList<int>{600, 900, -400, 100} << Fit::AsStored;
    }
    void storedPlacementFitsTheScreens() {
        testsupport::verifyStoredPlacement(this, QStringLiteral("wMain"),
                                           [] { return wMain::instance(); });
    }

    void sliderSetsOpacityAtOnce() {
        window->slideTransparency->setValue(37);
        QVERIFY(qAbs(fakes.windowEffects->alphas.last() - 0.37) < 1.0 / 255);
        window->slideTransparency->setValue(100);
    }

    void startUpCheckAndWelcome_data() {
        QTest::addColumn<QString>("updateAtStartup");
        QTest::addColumn<QString>("useSpeech");
        QTest::addColumn<int>("checks");
        QTest::addColumn<bool>("welcomed");
        QTest::newRow("both on") << "TRUE"
                                 << "TRUE" << 1 << true;
        QTest::newRow("any case") << "true"
                                  << "FALSE" << 1 << false;
        QTest::newRow("both off") << "FALSE"
                                  << "FALSE" << 0 << false;
    }
    void startUpCheckAndWelcome() {
        QFETCH(QString, updateAtStartup);
        QFETCH(QString, useSpeech);
        QFETCH(int, checks);
        QFETCH(bool, welcomed);
        mGeneralSettings::sSavePrefs(updateAtStartup, useSpeech);
        fakes.speech->spoken.clear();
        updateChecks = 0;
        window->sSetupWindow();
        QCOMPARE(updateChecks, checks);
        if (welcomed) QTRY_COMPARE(fakes.speech->spoken, QStringList{"Welcome to Zandrel"});
        QTest::qWait(50);
        QCOMPARE(fakes.speech->spoken.isEmpty(), !welcomed);
    }

    void showSecret() {
        window->chkShowSecret->setChecked(true);
        QCOMPARE(window->edtSecret->echoMode(), QLineEdit::Normal);
        window->chkShowSecret->setChecked(false);
        QCOMPARE(window->edtSecret->echoMode(), QLineEdit::Password);
    }

    void contextualClickPopsUpEditMenu_data() {
        QTest::addColumn<bool>("cipherPane");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("menu");
        QTest::newRow("cipher, right") << true << Qt::RightButton << true;
        QTest::newRow("clear, right") << false << Qt::RightButton << true;
        QTest::newRow("clear, left") << false << Qt::LeftButton << false;
    }
    void contextualClickPopsUpEditMenu() {
        QFETCH(bool, cipherPane);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, menu);
        GhostField* pane = cipherPane ? window->edtCipherText : window->edtClearText;
        QTest::mousePress(pane->viewport(), button, {}, QPoint(10, 10));
        QCOMPARE(window->EditMenu()->isVisible(), menu);
        // The platform follows a right press with a context-menu request: the pane must not
        // answer it with a menu of its own over the Edit menu.
        QWidget* ownMenu = nullptr;
        QTimer::singleShot(0, this, [&] {
            QWidget* popup = QApplication::activePopupWidget();
            if (popup && popup != window->EditMenu()) {
                ownMenu = popup;
                popup->close();
            }
        });
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(10, 10),
                                  pane->viewport()->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(pane->viewport(), &request);
        QCoreApplication::processEvents();
        QVERIFY(!ownMenu);
        window->EditMenu()->close();
        QTest::mouseRelease(pane->viewport(), button, {}, QPoint(10, 10));
    }

    void linuxVariant() {
        mCodeBaseGlv::SETpPlatform(QStringLiteral("L"));
        window->sSetupWindow();
        mCodeBaseGlv::SETpPlatform(QStringLiteral("M"));
        QVERIFY(window->slideTransparency->isHidden());
        QCOMPARE(window->stt1->text(), QStringLiteral("Key:"));
        QCOMPARE(window->stt2->text(), QStringLiteral("Chars:"));
        QCOMPARE(window->chkShowSecret->text(), QString());
    }

    // A placement that cannot be stored (something that is no file holds the settings file's
    // name) is reported, and the close still flips and quits: the program can always be left.
    void closeGoesOnWhenPlacementCannotBeStored() {
        const QString path = mCodeBaseGlv::GETpScreenSettingsFileName();
        QFile::remove(path);
        QVERIFY(QDir().mkpath(path));
        fakes.messages->shown.clear();
        fakes.windowEffects->transitions.clear();
        window->close();
        QVERIFY(QDir().rmdir(path));
        QCOMPARE(fakes.desktop->quits, 1);
        QCOMPARE(fakes.windowEffects->transitions.size(), 1);
        QCOMPARE(fakes.messages->explanations(),
                 QStringList{"Error: 1999\nAn Unhandled Exception Occurred ..."});
        fakes.desktop->quits = 0;
        window->show();
    }

    // Closing stores the placement and the slider's value, flips to the left and quits; the
    // next opening finds them.
    void closeSavesFlipsAndQuits() {
        mScreenSettings::sSavePrefs(QStringLiteral("wMain"), 420, 840, 120, 130, 100);
        window->sGetWindowPosition();
        window->slideTransparency->setValue(64);
        fakes.windowEffects->transitions.clear();
        window->close();
        QCOMPARE(fakes.desktop->quits, 1);
        QCOMPARE(fakes.windowEffects->transitions.size(), 1);
        QCOMPARE(fakes.windowEffects->transitions[0].request.type, 9);
        QCOMPARE(fakes.windowEffects->transitions[0].request.option, 1);
        QCOMPARE(fakes.windowEffects->transitions[0].seconds, 1.0);
        mScreenSettings::sReset();
        mScreenSettings::sLoadPrefs();
        QCOMPARE(mScreenSettings::GETpWinHeight(), 420);
        QCOMPARE(mScreenSettings::GETpWinWidth(), 840);
        QCOMPARE(mScreenSettings::GETpWinLeft(), 120);
        QCOMPARE(mScreenSettings::GETpWinTop(), 130);
        QCOMPARE(mScreenSettings::GETpWinTransp(), 64);
    }
};

ZANDREL_TEST(MainWindowSetup);
#include "tst_MainWindowSetup.moc"
