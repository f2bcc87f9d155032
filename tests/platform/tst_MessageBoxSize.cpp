/*
 * Checks that a message box shown through platform::QtMessages keeps both its buttons within the
 * screen's available area. It tries four explanations: a short one, a 93-line change list, one
 * 4000-character word and a long paragraph. A repeating timer runs inside the box's own modal
 * loop, records the screen geometry and each button's global rectangle, then clicks the second
 * button so that show returns. The test then expects the answer 1, two recorded buttons, and each
 * button contained in the screen.
 */
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "platform/QtMessages.h"
#include "tests/testsupport/TestRegistry.h"

// A message box never grows past the screen: however long its explanation, its buttons stay
// where they can be pressed.
class MessageBoxSize : public QObject {
    Q_OBJECT
private slots:
    void buttonsStayOnScreen_data() {
        QTest::addColumn<QString>("explanation");
        // The heading plus 90 change lines makes 93 lines of text, so this row tries the box's
        // height.
        QString changes = QStringLiteral("Zandrel 2.1\nVersion: 2.1.0\n\n");
        for (int line = 1; line <= 90; ++line)
            changes += QStringLiteral("- Change number %1 of this release\n").arg(line);
        QTest::newRow("short") << QStringLiteral("Zandrel 2.1\nVersion: 2.1.0\n\nFaster files.");
        QTest::newRow("90-line change list") << changes;
        // A single unbroken run of 4000 characters has no blank to wrap at, so this row tries the
        // box's width.
        QTest::newRow("one long word") << QString(4000, QLatin1Char('x'));
        // 24 characters repeated 170 times gives 4080 characters that can wrap at blanks.
        QTest::newRow("long paragraph") << QStringLiteral("All about this release. ").repeated(170);
    }
    void buttonsStayOnScreen() {
        QFETCH(QString, explanation);
        platform::MessageRequest request;
        request.icon = platform::MessageIcon::Stop;
        request.message = QStringLiteral("Version Available:  2.1.0");
        request.explanation = explanation;
        request.buttons = {QStringLiteral("Download Now"), QStringLiteral("Cancel")};

        // Answered from inside the box's own event loop. Should a dialog other than a message
        // box stand instead, it is closed at once, so the test fails rather than waiting for the
        // run's time-out.
        QRect screen;
        QList<QRect> buttons;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            QDialog* shown = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
                    shown = dialog;
            if (!shown) return;  // not up yet
            // Polling ends with the first dialog seen; a dialog of another kind is rejected
            // without recording anything, so the empty button list fails the test.
            answer.stop();
            auto* box = qobject_cast<QMessageBox*>(shown);
            if (!box) {
                shown->reject();
                return;
            }
            screen = box->screen()->availableGeometry();
            for (QAbstractButton* button : box->buttons())
                buttons << QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
            box->buttons().at(1)->click();
        });
        answer.start(10);
        const int chosen = platform::QtMessages().show(request);
        QVERIFY2(!buttons.isEmpty(), "no message box came up");
        QCOMPARE(chosen, 1);
        QCOMPARE(buttons.size(), 2);
        for (const QRect& button : buttons)
            QVERIFY2(screen.contains(button), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                             .arg(button.x())
                                                             .arg(button.y())
                                                             .arg(button.width())
                                                             .arg(button.height())
                                                             .arg(screen.width())
                                                             .arg(screen.height())));
    }
};

ZANDREL_TEST(MessageBoxSize);
#include "tst_MessageBoxSize.moc"
