#include <malloc.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/Menu.h"
#include "core/ScreenSettings.h"
#include "tests/core/SettingsFiles.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/ScreenFit.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/windows/PdfPages.h"
#include "windows/wHelp.h"

namespace {

// Closes the help window, if one is open, and lets it be destroyed.
void closeHelp() {
    if (wHelp::exists()) wHelp::instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!wHelp::exists());
}

const QString kPlaceholder = QStringLiteral("Please select a Help Topic from the Menu above ...");

// The bytes the process holds allocated right now (the sanitizers' allocator replaces
// malloc's own, so under them it is asked instead), and the open-and-close cycles that show a
// cycle keeping something, with the most they may add. A cycle that kept the style's pictures
// kept 2.2 KB or more. The sanitizers' count does not drift; malloc's drifts by a few tens of
// KB however many cycles run, so more cycles are needed to stand out there.
#if defined(__SANITIZE_ADDRESS__)
}  // namespace
extern "C" size_t __sanitizer_get_current_allocated_bytes();
namespace {
qint64 heapInUse() {
    return qint64(__sanitizer_get_current_allocated_bytes());
}
constexpr int kCycles = 50;
constexpr qint64 kMostGrowth = 48 * 1024;
#else
qint64 heapInUse() {
    return qint64(mallinfo2().uordblks);
}
constexpr int kCycles = 120;
constexpr qint64 kMostGrowth = 128 * 1024;
#endif

}  // namespace

// The help window: topics, placement, transparency, speech, printing and saving on close.
class HelpWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::FakeServices> fakes;

private slots:
    void init() {
        fakes = std::make_unique<testsupport::FakeServices>();
        mCodeBaseGlv::SETpPlatform(QStringLiteral("M"));
        mCodebaseStd::sSetFileNameConstants();  // into the fake Preferences folder
        mScreenSettings::sReset();
    }
    void cleanup() {
        closeHelp();
        fakes.reset();
    }

    void opensWithTopicsToolbarAndPlaceholder() {
        wHelp* help = wHelp::instance();
        QCOMPARE(wHelp::instance(), help);  // one instance
        QCOMPARE(help->windowTitle(), QStringLiteral("Help"));
        const QStringList topics{
            "Overview",        "Quick Start",       "Encrypting Text",      "Encrypting a File",
            "Decrypting Text", "Decrypting a File", "Create Email Message", "Copy to Clipboard"};
        QStringList rows;
        for (int i = 0; i < help->popupHELP->count(); ++i) rows << help->popupHELP->itemText(i);
        QCOMPARE(rows, topics);
        QCOMPARE(help->popupHELP->currentIndex(), -1);
        QCOMPARE(help->edtHelpText->toPlainText(), kPlaceholder);
        QVERIFY(help->edtHelpText->isReadOnly());
        QCOMPARE(help->edtHelpText->palette().color(QPalette::Text), QColor(129, 123, 103));
        QCOMPARE(help->edtHelpText->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(help->tbHelp1->itemNames(),
                 (QStringList{"tooSpeak", "sep1", "tooPrint", "sep2", "ToolItem1"}));
        QCOMPARE(help->tbHelp1->tooSpeak->text(), QStringLiteral("Speak"));
        QCOMPARE(help->tbHelp1->tooSpeak->toolTip(), QStringLiteral("Read the Help Text Aloud"));
        QCOMPARE(help->tbHelp1->tooPrint->text(), QStringLiteral("Print"));
        QCOMPARE(help->tbHelp1->tooPrint->toolTip(), QStringLiteral("Print the Help Text"));
        QVERIFY(help->menuBar()->actions().size() >= 5);  // the shared menu bar
    }

    void topicReplacesText_data() {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<int>("paragraphs");
        QTest::addColumn<bool>("endsWithLineEnds");
        QTest::newRow("Overview") << "Overview" << 4 << true;
        QTest::newRow("Quick Start") << "Quick Start" << 6 << true;
        QTest::newRow("Encrypting Text") << "Encrypting Text" << 4 << false;
        QTest::newRow("Encrypting a File") << "Encrypting a File" << 4 << false;
        QTest::newRow("Decrypting Text") << "Decrypting Text" << 4 << false;
        QTest::newRow("Decrypting a File") << "Decrypting a File" << 4 << false;
        QTest::newRow("Create Email Message") << "Create Email Message" << 1 << true;
        QTest::newRow("Copy to Clipboard") << "Copy to Clipboard" << 1 << true;
    }
    void topicReplacesText() {
        QFETCH(QString, topic);
        QFETCH(int, paragraphs);
        QFETCH(bool, endsWithLineEnds);
        wHelp* help = wHelp::instance();
        // Another topic first: choosing this one must leave only its own text, and choosing it
        // again must not double it.
        help->popupHELP->setCurrentIndex(topic == "Overview" ? 1 : 0);
        for (int pass = 0; pass < 2; ++pass) {
            help->popupHELP->setCurrentText(topic);
            help->popupHELP_Change();
            const QString text = help->edtHelpText->toPlainText();
            QCOMPARE(text, wHelp::topicText(topic));
            QCOMPARE(text.endsWith(QStringLiteral("\n\n")), endsWithLineEnds);
            QVERIFY(!text.endsWith(QStringLiteral("\n\n\n")));
            QCOMPARE(text.trimmed().split(QStringLiteral("\n\n")).size(), paragraphs);
            QVERIFY(!text.contains(kPlaceholder));
        }
    }

    void topicsShareParagraphsAndNameTheCaptions() {
        const auto paragraphsOf = [](const QString& topic) {
            return wHelp::topicText(topic).trimmed().split(QStringLiteral("\n\n"));
        };
        QCOMPARE(paragraphsOf("Encrypting Text").at(1), paragraphsOf("Decrypting Text").at(1));
        QCOMPARE(paragraphsOf("Encrypting a File").at(3), paragraphsOf("Decrypting a File").at(3));
        QVERIFY(paragraphsOf("Quick Start").at(1).contains(QStringLiteral("4 to 16 characters")));
        for (const char* caption : {"\"Clear Text\"", "\"Cipher Text\"", "\"Encrypt\"",
                                    "\"Decrypt\"", "\"Save\"", "\"Open\""})
            QVERIFY2(wHelp::topicText("Quick Start").contains(QLatin1String(caption)), caption);
        QVERIFY(wHelp::topicText("Create Email Message").contains("\"Email\""));
        QVERIFY(wHelp::topicText("Copy to Clipboard").contains("\"Clipboard\""));
        QVERIFY(wHelp::topicText("Encrypting a File").contains("\"Encrypt File\""));
        QVERIFY(wHelp::topicText("Decrypting a File").contains("\"Decrypt a File\""));
        QVERIFY(wHelp::topicText("Nonsense").isEmpty());
    }

    void placementFromStoredValues_data() {
        QTest::addColumn<QList<int>>("stored");    // height, width, left, top, transparency
        QTest::addColumn<QList<int>>("expected");  // height, width, left, top, slider
        QTest::newRow("nothing stored")
            << QList<int>{0, 0, 0, 0, 0} << QList<int>{495, 461, 25, 60, 100};
        QTest::newRow("small height, wide")
            << QList<int>{300, 700, 200, 150, 55} << QList<int>{495, 700, 200, 150, 55};
        QTest::newRow("above and left of the screen")
            << QList<int>{600, 500, 10, -20, 11} << QList<int>{600, 500, 25, 60, 11};
        QTest::newRow("negative left")
            << QList<int>{495, 461, -200, 300, 100} << QList<int>{495, 461, 25, 300, 100};
        QTest::newRow("exactly at the limits")
            << QList<int>{495, 461, 25, 60, 10} << QList<int>{495, 461, 25, 60, 100};
    }
    void placementFromStoredValues() {
        QFETCH(QList<int>, stored);
        QFETCH(QList<int>, expected);
        mScreenSettings::sSavePrefs(QStringLiteral("wHelp"), stored[0], stored[1], stored[2],
                                    stored[3], stored[4]);
        wHelp* help = wHelp::instance();
        QCOMPARE(help->Height(), expected[0]);
        QCOMPARE(help->Width(), expected[1]);
        QCOMPARE(help->Left(), expected[2]);
        QCOMPARE(help->Top(), expected[3]);
        QCOMPARE(help->slideTransparency->value(), expected[4]);
        QCOMPARE(mScreenSettings::GEThWinTransp(), expected[4]);
        QVERIFY(!fakes->windowEffects->alphas.isEmpty());
        QVERIFY(qAbs(fakes->windowEffects->alphas.last() - expected[4] / 100.0) < 1e-6);
    }

    // A hand-edited file may hold any number. A size or position no window or screen has counts
    // as none stored, so the window still opens on the screen.
    void damagedPlacement_data() {
        QTest::addColumn<QStringList>("stored");  // height, width, left, top
        QTest::addColumn<QList<int>>("expected");
        const QList<int> firstRun{495, 461, 25, 60};
        QTest::newRow("largest Integer") << QStringList(4, "2147483647") << firstRun;
        QTest::newRow("past the largest") << QStringList(4, "99999999999") << firstRun;
        QTest::newRow("smallest Integer") << QStringList(4, "-2147483648") << firstRun;
        QTest::newRow("past the smallest") << QStringList(4, "-99999999999") << firstRun;
    }
    void damagedPlacement() {
        QFETCH(QStringList, stored);
        QFETCH(QList<int>, expected);
        settingsfiles::write(
            mCodeBaseGlv::GETpScreenSettingsFileName(),
            settingsfiles::screenSettings(QStringList(5, "0") + stored + QStringList{"80"}));
        mScreenSettings::sLoadPrefs();
        wHelp* help = wHelp::instance();
        QCOMPARE((QList<int>{help->Height(), help->Width(), help->Left(), help->Top()}), expected);
        QCOMPARE(help->slideTransparency->value(), 80);
    }

    // A stored size and place are fitted to the screens before the window shows, as the main
    // window's are. Each row has its own screens, so it runs in a process of its own.
    void storedPlacementFitsTheScreens_data() {
        testsupport::placementColumns();
        using testsupport::Fit;
        const auto& one = testsupport::kOneScreen;
        const auto& two = testsupport::kTwoScreens;
        QTest::newRow("32000 x 32000 far below right")
            << one << QList<int>{32000, 32000, 32000, 32000} << Fit::OnOneScreen;
        QTest::newRow("larger than both screens, on them")
            << two << QList<int>{5000, 5000, 100, 120} << Fit::OnTheDesktop;
        QTest::newRow("900 x 700 below right")
            << one << QList<int>{700, 900, 5000, 3000} << Fit::OnOneScreen;
        QTest::newRow("below both screens")
            << two << QList<int>{600, 500, 1500, 3000} << Fit::OnOneScreen;
        QTest::newRow("partly off the bottom edge")
            << one << QList<int>{600, 500, 300, 800} << Fit::AsStored;
    }
    void storedPlacementFitsTheScreens() {
        testsupport::verifyStoredPlacement(this, QStringLiteral("wHelp"), [] {
            wHelp* help = wHelp::instance();
            help->Show();
            return help;
        });
    }

    void sliderSetsAlphaAndCloseSavesUnderHelpKey() {
        mScreenSettings::sSavePrefs(QStringLiteral("wMain"), 500, 900, 70, 120, 80);
        wHelp* help = wHelp::instance();
        help->Show();
        help->setWidth(700);
        help->setHeight(560);
        help->move(140, 170);
        help->slideTransparency->setValue(10);
        QVERIFY(qAbs(fakes->windowEffects->alphas.last() - 0.1) < 1e-6);
        help->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!wHelp::exists());

        QCOMPARE(fakes->windowEffects->transitions.size(), 1);
        QCOMPARE(fakes->windowEffects->transitions[0].request.type, 9);    // flip
        QCOMPARE(fakes->windowEffects->transitions[0].request.option, 1);  // to the left
        QCOMPARE(fakes->windowEffects->transitions[0].seconds, 1.0);
        // The file holds the help window's values and leaves the main window's alone.
        mScreenSettings::sReset();
        mScreenSettings::sLoadPrefs();
        QCOMPARE((QList<int>{mScreenSettings::GEThWinHeight(), mScreenSettings::GEThWinWidth(),
                             mScreenSettings::GEThWinLeft(), mScreenSettings::GEThWinTop(),
                             mScreenSettings::GEThWinTransp()}),
                 (QList<int>{560, 700, 140, 170, 10}));
        QCOMPARE(mScreenSettings::GETpWinWidth(), 900);
        QCOMPARE(fakes->desktop->quits, 0);  // closing help never quits

        // The next opening restores it, and a stored 10 opens fully opaque.
        help = wHelp::instance();
        QCOMPARE(help->Width(), 700);
        QCOMPARE(help->Height(), 560);
        QCOMPARE(help->slideTransparency->value(), 100);
        QCOMPARE(help->edtHelpText->toPlainText(), kPlaceholder);
    }

    // Each opening builds and shows a new window; its close gives back all of it. The first
    // cycles fill Qt's own caches (fonts, styles, pictures) and are not counted.
    void closingReturnsWhatOpeningTook() {
        const auto cycle = [this] {
            wHelp::instance()->show();
            QCoreApplication::processEvents();  // painted, as on a screen
            closeHelp();
            QCoreApplication::processEvents();
            fakes->windowEffects->transitions.clear();
            fakes->windowEffects->alphas.clear();
        };
        for (int i = 0; i < 10; ++i) cycle();
        const qint64 before = heapInUse();
        for (int i = 0; i < kCycles; ++i) cycle();
        const qint64 grown = heapInUse() - before;
        QVERIFY2(grown < kMostGrowth,
                 qPrintable(QStringLiteral("%1 bytes kept by %2 cycles").arg(grown).arg(kCycles)));
    }

    // Quitting the program with the help window open closes it, which keeps its placement.
    void quittingSavesPlacement() {
        wHelp* help = wHelp::instance();
        help->Show();
        help->setWidth(650);
        help->move(90, 110);
        help->slideTransparency->setValue(40);
        QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!wHelp::exists());
        mScreenSettings::sReset();
        mScreenSettings::sLoadPrefs();
        QCOMPARE((QList<int>{mScreenSettings::GEThWinWidth(), mScreenSettings::GEThWinLeft(),
                             mScreenSettings::GEThWinTop(), mScreenSettings::GEThWinTransp()}),
                 (QList<int>{650, 90, 110, 40}));
    }

    void speakAndPrint_data() {
        QTest::addColumn<QString>("platformCode");
        QTest::newRow("Mac") << "M";
        QTest::newRow("Linux") << "L";
    }
    void speakAndPrint() {
        QFETCH(QString, platformCode);
        mCodeBaseGlv::SETpPlatform(platformCode);
        wHelp* help = wHelp::instance();
        const bool linux = platformCode == "L";
        QCOMPARE(help->slideTransparency->isHidden(), linux);
        // On Linux the pop-up is 30 high and 5 higher up; elsewhere at (32, 48), at least 20 high
        // (places in the window, less the group box's origin at (20, 14)).
        const QRect popup = help->popupHELP->geometry();
        QCOMPARE(popup.topLeft(), linux ? QPoint(12, 29) : QPoint(12, 34));
        if (linux)
            QCOMPARE(popup.height(), 30);
        else
            QVERIFY(popup.height() >= 20);

        help->tbHelp1_Action(QStringLiteral("TOOSPEAK"));  // names compare ignoring case
        if (linux) {
            QCOMPARE(fakes->messages->explanations(),
                     QStringList{"Sorry: Speech is Not Supported on Linux ..."});
            QTest::qWait(50);
            QVERIFY(fakes->speech->spoken.isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(fakes->speech->spoken, QStringList{kPlaceholder}, 5000);
        }

        QTemporaryDir dir;
        fakes->printing->pdfPath = dir.filePath(QStringLiteral("help.pdf"));
        help->tbHelp1->tooPrint->trigger();
        QCOMPARE(fakes->printing->dialogs, 1);
        QCOMPARE(pdfPageSizes(fakes->printing->pdfPath),
                 QList<QSizeF>{pointsOf(fakes->printing->paper)});

        help->tbHelp1_Action(QStringLiteral("sep1"));  // separators do nothing
        QCOMPARE(fakes->printing->dialogs, 1);
    }

    void contextualClickShowsEditMenu() {
        wHelp* help = wHelp::instance();
        help->Show();
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QMenu* edit = mMenu::instance().menu(QStringLiteral("EditMenu"));
        QVERIFY(edit);
        QTest::mouseClick(help->edtHelpText->viewport(), Qt::LeftButton);
        QVERIFY(!edit->isVisible());
        QTest::mousePress(help->edtHelpText->viewport(), Qt::RightButton);
        QTRY_VERIFY_WITH_TIMEOUT(edit->isVisible(), 2000);
        edit->close();
    }
};

ZANDREL_TEST(HelpWindow);
#include "tst_HelpWindow.moc"
