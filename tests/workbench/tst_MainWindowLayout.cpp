/*
 * Checks the main window built at application open: which named child controls it holds, their
 * starting texts and settings, the feedback list's grid lines, the panes' captions when the window
 * gains focus, its minimum size, where each control sits before and after the window grows, how
 * the drop list treats file and text drags, and which controls Tab visits. The window is fetched
 * once in initTestCase and shared by every test. So the tests that resize the window or refill the
 * feedback list set it back to 840 by 500 and the opened state before returning. Positions are
 * measured against the central widget through inContent, so the toolbar's height never enters the
 * expected rectangles.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "core/Zandrel.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/TestRegistry.h"
#include "workbench/FeedbackList.h"
#include "workbench/GhostField.h"
#include "workbench/tbMain.h"
#include "workbench/wMain.h"

namespace {
// A control's place in the window's coordinates below the toolbar.
QRect inContent(const QWidget* control) {
    // Measured from the shared window's central widget, not from the control's own parent, so
    // nested controls such as the text inside a group box are given in one frame of reference.
    const wMain* w = wMain::instance();
    return QRect(control->mapTo(w->centralWidget(), QPoint(0, 0)), control->size());
}
}  // namespace

// The main window as built: its controls, their places when resized, and the keyboard order.
class MainWindowLayout : public QObject {
    Q_OBJECT
    testsupport::FakeServices fakes;
    // Set once in initTestCase; every test function reads the same window.
    wMain* window = nullptr;

private slots:
    void initTestCase() {
        // Opening the application creates the window that wMain::instance() then returns; the size
        // is forced afterwards so the layout rows start from the designed 840 by 500 whatever
        // placement the opening applied.
        App().Event_Open();
        window = wMain::instance();
        window->setHeight(500);
        window->setWidth(840);
    }

    void oneWindowWithItsControls() {
        // Comparing against the stored pointer shows instance() still hands back the one window
        // created at open.
        QCOMPARE(wMain::instance(), window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Zandrel"));
        const char* names[] = {"tbMain1",
                               "slideTransparency",
                               "grpCipher",
                               "edtCipherText",
                               "grpClear",
                               "edtClearText",
                               "edtSecret",
                               "stt1",
                               "edtCharCount",
                               "stt2",
                               "chkShowSecret",
                               "grpFeedback",
                               "lstFeedback",
                               "grpDD",
                               "lstDrop",
                               "BevelButton1",
                               "pw1"};
        // Each name is looked up by objectName among all descendants; QVERIFY2 reports the missing
        // name as the failure text.
        for (const char* name : names)
            QVERIFY2(window->findChild<QWidget*>(QLatin1String(name)), name);
    }

    void controlsAsOpened() {
        QCOMPARE(window->edtCipherText->Text(),
                 QStringLiteral("Cipher Test Entered / Displayed Here ..."));
        QCOMPARE(window->edtClearText->Text(),
                 QStringLiteral("Clear Text Entered / Displayed Here ..."));
        // The clear pane opens showing its caption in grey 204, 204, 204; comparing rgb() values
        // ignores differences in colour spec.
        QCOMPARE(window->edtClearText->textColor().rgb(), QColor(204, 204, 204).rgb());
        QCOMPARE(window->edtSecret->echoMode(), QLineEdit::Password);
        // The counter is display-only, so it opens disabled; keyboardOrder relies on this to leave
        // it out of the Tab list.
        QVERIFY(!window->edtCharCount->isEnabled());
        QVERIFY(!window->pw1->isVisible());
        QCOMPARE(window->slideTransparency->minimum(), 10);
        QCOMPARE(window->slideTransparency->maximum(), 100);
        QCOMPARE(window->lstFeedback->columnCount(), 2);
        // feedbackListLines puts 210 back after each row, so this opened width still holds for the
        // tests that follow.
        QCOMPARE(window->lstFeedback->columnWidth(0), 210);
        QVERIFY(window->lstFeedback->isHeaderHidden());
        QCOMPARE(window->BevelButton1->text(), QStringLiteral("Batch"));
        QCOMPARE(window->BevelButton1->toolTip(), QStringLiteral("Encrypt All Files"));
        QCOMPARE(window->BevelButton1->size(), QSize(81, 80));
        QCOMPARE(window->grpDD->title(), QStringLiteral("Drag and Drop File Encryption Area"));
        QCOMPARE(window->stt1->text(), QStringLiteral("Shared Secret"));
        QCOMPARE(window->chkShowSecret->text(), QStringLiteral("Show"));
    }

    // The feedback list's line settings: a thin dotted line between the columns, wherever the
    // user drags the divider, over the whole height; none between the rows.
    void feedbackListLines_data() {
        QTest::addColumn<int>("firstColumn");
        QTest::addColumn<int>("rows");
        QTest::newRow("empty, as opened") << 210 << 0;
        QTest::newRow("as opened") << 210 << 3;
        // A narrower first column shows the dotted line follows the column edge rather than a
        // fixed x.
        QTest::newRow("divider dragged") << 150 << 3;
    }
    void feedbackListLines() {
        QFETCH(int, firstColumn);
        QFETCH(int, rows);
        FeedbackList* list = window->lstFeedback;
        list->clear();
        // The first column is left empty and the second holds a short number, so the right half of
        // each row stays free of text for the row-line check.
        for (int i = 0; i < rows; ++i) list->addRow(QString(), QString::number(i));
        list->setColumnWidth(0, firstColumn);
        // Grabbing the viewport paints the list as it would appear; any pixel differing from the
        // palette's Base colour counts as drawn.
        const QImage picture = list->viewport()->grab().toImage();
        const QRgb base = list->palette().color(QPalette::Base).rgb();
        const auto marked = [&](int x, int y) { return picture.pixel(x, y) != base; };

        int dots = 0;
        // Scans the last pixel column of the first column, x = firstColumn - 1 (209 when opened).
        // A dotted line marks about half its pixels: for a 200-pixel viewport, 51 to 149 marks
        // pass, while a solid line or no line fails.
        for (int y = 0; y < picture.height(); ++y) dots += marked(firstColumn - 1, y);
        QVERIFY2(dots > picture.height() / 4 && dots < picture.height() * 3 / 4,
                 qPrintable(QStringLiteral("%1 of %2").arg(dots).arg(picture.height())));
        // Three pixels further left must be plain over the whole height, so the line is at most
        // three pixels wide.
        for (int y = 0; y < picture.height(); ++y) QVERIFY(!marked(firstColumn - 4, y));
        // Between the first and second row, right of the short texts.
        if (rows > 1) {
            // bottom() is the last pixel row of row 0, so one below it is where a line between
            // rows would be drawn.
            const int between = list->rowRect(0).bottom() + 1;
            for (int x = picture.width() / 2; x < picture.width(); ++x)
                QVERIFY(!marked(x, between));
        }

        // Leaves the list empty and at its opened width for the next row and later tests.
        list->clear();
        list->setColumnWidth(0, 210);
    }

    // A window manager activates the window as it opens and focuses its focus widget, or
    // else the first of the tab chain; both panes still show their captions, and Tab and
    // clicks still reach them.
    void captionsStayWhenTheWindowIsActivated() {
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(QApplication::focusWidget(), window->edtSecret);
        QVERIFY(window->edtCipherText->captionShown());
        QCOMPARE(window->edtCipherText->Text(),
                 QStringLiteral("Cipher Test Entered / Displayed Here ..."));
        QVERIFY(window->edtClearText->captionShown());
        QCOMPARE(window->edtClearText->Text(),
                 QStringLiteral("Clear Text Entered / Displayed Here ..."));

        // Tab from the secret reaches the clear pane, which drops its caption while focused, so
        // Text() is empty.
        QTest::keyClick(window->edtSecret, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->edtClearText);
        QCOMPARE(window->edtClearText->Text(), QString());
        // Clicking the cipher pane focuses it; the clear pane, unfocused and still empty, shows
        // its caption again.
        QTest::mouseClick(window->edtCipherText->viewport(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), window->edtCipherText);
        QVERIFY(window->edtClearText->captionShown());
        // Focus back on the secret leaves the cipher pane empty and unfocused, so its caption
        // returns.
        window->edtSecret->setFocus();
        QVERIFY(window->edtCipherText->captionShown());
    }

    void neverSmallerThanItsMinimum() {
        // A 100 by 100 request is held at the minimum: width stays 840 and height stops at 320, so
        // the minimum is 840 by 320; the designed size is restored for the anchor rows.
        window->resize(100, 100);
        QCOMPARE(window->Width(), 840);
        QCOMPARE(window->Height(), 320);
        window->setHeight(500);
        window->setWidth(840);
    }

    // Each control at the designed size, then with the window 100 wider and 60 taller.
    void anchors_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("designed");
        QTest::addColumn<QRect>("grown");
        auto row = [](const char* name, QRect designed, QRect grown) {
            QTest::newRow(name) << QString::fromLatin1(name) << designed << grown;
        };
        // Growing by 100 and 60: a right-anchored control moves 100 (BevelButton1 x 727 to 827), a
        // bottom-anchored one moves 60 (edtSecret y 465 to 525), one anchored on all sides
        // stretches (grpClear 501 by 216 to 601 by 276), and grpCipher gains only the 60 in
        // height.
        row("grpCipher", {20, 14, 287, 445}, {20, 14, 287, 505});
        row("edtCipherText", {33, 42, 261, 402}, {33, 42, 261, 462});
        row("grpClear", {319, 14, 501, 216}, {319, 14, 601, 276});
        row("edtClearText", {331, 42, 477, 173}, {331, 42, 577, 233});
        // The drop and feedback groups keep their heights and move down 60, while the clear group
        // above them takes all of the extra height.
        row("grpDD", {319, 242, 501, 117}, {319, 302, 601, 117});
        row("lstDrop", {331, 270, 384, 80}, {331, 330, 484, 80});
        row("BevelButton1", {727, 270, 81, 80}, {827, 330, 81, 80});
        row("grpFeedback", {319, 371, 501, 88}, {319, 431, 601, 88});
        row("lstFeedback", {331, 382, 477, 67}, {331, 442, 577, 67});
        row("edtSecret", {103, 465, 133, 22}, {103, 525, 133, 22});
        row("stt1", {20, 466, 77, 20}, {20, 526, 77, 20});
        row("chkShowSecret", {241, 466, 53, 20}, {241, 526, 53, 20});
        row("stt2", {331, 465, 63, 20}, {331, 525, 63, 20});
        row("edtCharCount", {400, 465, 89, 22}, {400, 525, 89, 22});
        row("pw1", {688, 468, 20, 24}, {788, 528, 20, 24});
        row("slideTransparency", {720, 471, 100, 16}, {820, 531, 100, 16});
    }
    // Checks one control at 840 by 500, at 940 by 560, and back again; the last check shows
    // shrinking undoes the growth and leaves the designed size for the next row.
    void anchors() {
        QFETCH(QString, name);
        QFETCH(QRect, designed);
        QFETCH(QRect, grown);
        auto* control = window->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(inContent(control), designed);
        window->setWidth(940);
        window->setHeight(560);
        // Confirms the window took the new size, so a wrong grown rectangle is not caused by the
        // window refusing it.
        QCOMPARE(window->Width(), 940);
        QCOMPARE(window->Height(), 560);
        QCOMPARE(inContent(control), grown);
        window->setWidth(840);
        window->setHeight(500);
        QCOMPARE(inContent(control), designed);
    }

    // Files dragged onto the drop list are accepted and handed over; other drags are not.
    void dropsReachTheDropList_data() {
        QTest::addColumn<bool>("files");
        QTest::newRow("a file") << true;
        QTest::newRow("plain text") << false;
    }
    void dropsReachTheDropList() {
        QFETCH(bool, files);
        QMimeData data;
        if (files)
            data.setUrls(
                {QUrl::fromLocalFile(qEnvironmentVariable("ZANDREL_FIXTURES") + "/meeting.txt")});
        else
            data.setText(QStringLiteral("meeting.txt"));
        QWidget* target = window->lstDrop->viewport();
        const QPoint at(10, 10);
        // Whether the enter event is accepted decides if a real drag may drop here; only the data
        // carrying URLs should be accepted.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QCOMPARE(enter.isAccepted(), files);
        // Counted just before the drop, so rows left by earlier rows of this test do not matter: a
        // file adds exactly one row, text none, even though the drop is sent in both cases.
        const int rows = window->lstDrop->count();
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QCOMPARE(window->lstDrop->count(), rows + (files ? 1 : 0));
    }

    // Tab passes by the slider, the check box, the feedback list and the display-only counter.
    void keyboardOrder() {
        // Goes once round the focus chain from the cipher pane, keeping enabled widgets inside the
        // central widget, so toolbar buttons are left out.
        QList<QWidget*> order;
        QWidget* start = window->edtCipherText;
        QWidget* next = start;
        do {
            // Only the TabFocus bit is tested, so StrongFocus and WheelFocus count while
            // ClickFocus and NoFocus do not.
            if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() &&
                window->centralWidget()->isAncestorOf(next))
                order << next;
            next = next->nextInFocusChain();
        } while (next != start);
        const QList<QWidget*> expected{window->edtCipherText, window->edtSecret,
                                       window->edtClearText, window->lstDrop};
        QCOMPARE(order, expected);
    }
};

ZANDREL_TEST(MainWindowLayout);
#include "tst_MainWindowLayout.moc"
