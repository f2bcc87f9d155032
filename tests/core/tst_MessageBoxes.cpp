/*
 * Checks the two message helpers in mCodebaseStd against fake message and desktop services. Each
 * call must show one box with a Caution or Note icon, a fixed heading, the caller's text as
 * explanation, no buttons and no parent. The platform code stored in mCodeBaseGlv decides whether
 * a desktop badge is raised and then cleared. The fake's onShow hook copies the badge list at the
 * moment the box is shown.
 */
#include <QTest>

#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/TestRegistry.h"

using platform::DockBadge;

// Information and warning boxes, with the Dock badge only on the platform that has a Dock.
class MessageBoxes : public QObject {
    Q_OBJECT
private slots:
    // Clears the platform code and other globals, so a value from an earlier row or test does not
    // carry over.
    void init() { mCodeBaseGlv::sReset(); }

    void boxAndBadge_data() {
        QTest::addColumn<QString>("platformCode");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<QList<DockBadge>>("badges");
        // A badged box records two badge calls: its icon while it is shown, then None once it is
        // closed.
        const QList<DockBadge> note{DockBadge::Note, DockBadge::None};
        const QList<DockBadge> caution{DockBadge::Caution, DockBadge::None};
        QTest::newRow("information, M") << "M" << false << note;
        QTest::newRow("warning, M") << "M" << true << caution;
        QTest::newRow("warning, lower-case m") << "m" << true << caution;
        QTest::newRow("information, L") << "L" << false << QList<DockBadge>{};
        QTest::newRow("warning, L") << "L" << true << QList<DockBadge>{};
        // An empty platform code, as before start-up stores one, gets no badge at all.
        QTest::newRow("warning, before start-up") << "" << true << QList<DockBadge>{};
    }
    void boxAndBadge() {
        QFETCH(QString, platformCode);
        QFETCH(bool, warning);
        QFETCH(QList<DockBadge>, badges);
        testsupport::FakeServices fakes;
        mCodeBaseGlv::SETpPlatform(platformCode);
        // The badge is up while the box is open and gone once it is closed.
        QList<DockBadge> whileOpen;
        fakes.messages->onShow = [&](const platform::MessageRequest&) {
            whileOpen = fakes.desktop->badges;
        };
        const QString text = "line one\nline two";
        if (warning)
            mCodebaseStd::sDisplayWarningMessage(text);
        else
            mCodebaseStd::sDisplayInformationMessage(text);
        QCOMPARE(fakes.messages->shown.size(), 1);
        const platform::MessageRequest& shown = fakes.messages->shown.first();
        QCOMPARE(shown.icon,
                 warning ? platform::MessageIcon::Caution : platform::MessageIcon::Note);
        QCOMPARE(shown.message, warning ? QString("WARNING:") : QString("INFORMATION:"));
        QCOMPARE(shown.explanation, text);
        QVERIFY(shown.buttons.isEmpty());
        QVERIFY(shown.parent == nullptr);
        QCOMPARE(fakes.desktop->badges, badges);
        // mid(0, 1) is the first recorded badge, or an empty list where none is expected, so rows
        // without badges also prove that nothing was raised while the box was open.
        QCOMPARE(whileOpen, badges.mid(0, 1));
    }

    void twoMessagesBadgeTwice() {
        testsupport::FakeServices fakes;
        mCodeBaseGlv::SETpPlatform("M");
        // An empty text still shows a box and still badges.
        mCodebaseStd::sDisplayInformationMessage("");
        mCodebaseStd::sDisplayWarningMessage("second");
        QCOMPARE(fakes.messages->explanations(), (QStringList{"", "second"}));
        // Each box raises and clears its own badge in turn, giving four calls for two boxes.
        QCOMPARE(fakes.desktop->badges,
                 (QList{DockBadge::Note, DockBadge::None, DockBadge::Caution, DockBadge::None}));
    }
};

ZANDREL_TEST(MessageBoxes);
#include "tst_MessageBoxes.moc"
