/*
 * Builds the main window once and lays out its controls. Each control is recorded with a design
 * rectangle and anchors, and is re-placed whenever the content area is resized. Control signals
 * are wired to the handlers below. open runs the Open events only on its first call: it restores
 * size, position and transparency from stored settings, and then shows the window. A close waits
 * for any running file operation to unwind, then saves the placement and quits the desktop.
 */
#include "workbench/wMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDropEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QToolButton>
#include <algorithm>

#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/GeneralSettings.h"
#include "core/Menu.h"
#include "core/Pictures.h"
#include "core/ScreenSettings.h"
#include "platform/Services.h"
#include "windows/WindowLayout.h"
#include "workbench/FeedbackList.h"
#include "workbench/FileOperationGuard.h"
#include "workbench/GhostField.h"
#include "workbench/LinearWrap.h"
#include "workbench/ProgressWheel.h"
#include "workbench/SecretInput.h"
#include "workbench/tbMain.h"

namespace {

// The single window. build sets it and exists reads it. Nothing in this file clears it.
wMain* theWindow = nullptr;

// Flags combined with OR. For example, L | T | B pins the left and top edges and stretches down
// with the bottom.
enum Anchor { L = 1, T = 2, R = 4, B = 8 };
// The content-area size that every rectangle given to place is measured against. placeControls
// shifts and stretches controls by the difference from it.
constexpr QSize kDesignSize(840, 500);

QFont systemFont() {
    return QApplication::font();
}

QFont smallSystemFont() {
    QFont font = QApplication::font();
    // One point smaller than the application font, never below 7. A font sized in pixels reports
    // no point size and is left as it is.
    if (font.pointSizeF() > 0) font.setPointSizeF(std::max(7.0, font.pointSizeF() - 1));
    return font;
}

// One control's place in the keyboard order of its container.
struct TabPlace {
    QWidget* control;
    int tab;
};

// Orders the controls of a container by their tab place (ties keep the creation order) and
// expands each group box into its own controls, giving the window's whole keyboard order.
void appendTabOrder(QList<QWidget*>& order, QList<TabPlace> places,
                    const QHash<QWidget*, QList<TabPlace>>& inside) {
    // The sort is stable, so equal tabs keep creation order. grpCipher and edtSecret both have tab
    // 0, so grpCipher goes first, followed at once by its edtCipherText, and then edtSecret.
    std::stable_sort(places.begin(), places.end(),
                     [](const TabPlace& a, const TabPlace& b) { return a.tab < b.tab; });
    for (const TabPlace& place : places) {
        order << place.control;
        // Recursion puts a group box's own controls directly after the box in the order.
        if (inside.contains(place.control))
            appendTabOrder(order, inside.value(place.control), inside);
    }
}

}  // namespace

// ---- Building --------------------------------------------------------------------------------

wMain* wMain::build() {
    // Created on first call. Every later call returns the same window, unopened if open was never
    // called.
    if (!theWindow) theWindow = new wMain();
    return theWindow;
}

wMain* wMain::instance() {
    wMain* window = build();
    // Unlike build, instance also opens the window. Since open returns at once after its first
    // run, later calls only fetch the window.
    window->open();
    return window;
}

bool wMain::exists() {
    return theWindow != nullptr;
}

wMain::wMain() : ProgramWindow(nullptr) {
    // Layout installs the menu bar before CreateControls builds the toolbar and the panes;
    // AddMenuHandlers comes last.
    Layout();
    CreateControls();
    AddMenuHandlers();
}

void wMain::Layout() {
    mMenu::instance().installOn(this);
    setWindowTitle(QStringLiteral("Zandrel"));
    // The toolbar's and the panes' own context menus stand in for none of the window's.
    setContextMenuPolicy(Qt::NoContextMenu);
    setUnifiedTitleAndToolBarOnMac(true);
    setMaximumSize(32000, 32000);
}

void wMain::place(QWidget* control, QRect rect, int anchors) {
    // Only records the design rectangle and anchors. The geometry is set later by placeControls.
    anchored_ << Anchored{control, rect, anchors};
}

void wMain::CreateControls() {
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    // Keeps the content area at least MinWidth by MinHeight, which limits how far below zero dx
    // and dy in placeControls can go.
    content->setMinimumSize(MinWidth, MinHeight);
    setCentralWidget(content);
    // The window watches its own content area, so that every resize re-places the controls.
    content->installEventFilter(this);

    QList<TabPlace> windowTabs;
    QHash<QWidget*, QList<TabPlace>> groupTabs;

    tbMain1 = new tbMain(this);
    tbMain1->setObjectName(QStringLiteral("tbMain1"));
    addToolBar(Qt::TopToolBarArea, tbMain1);
    // Every toolbar click reaches tbMain1_Action with the clicked action's object name.
    connect(tbMain1, &QToolBar::actionTriggered, this,
            [this](QAction* item) { tbMain1_Action(item->objectName()); });

    slideTransparency = new QSlider(Qt::Horizontal, content);
    slideTransparency->setObjectName(QStringLiteral("slideTransparency"));
    // Percent opacity, from 10 to 100, where 100 is opaque. sGetWindowPosition resets a stored
    // value of 10 or less to 100.
    slideTransparency->setRange(10, 100);
    slideTransparency->setValue(100);
    slideTransparency->setSingleStep(1);
    slideTransparency->setPageStep(20);
    slideTransparency->setTracking(true);
    // Click focus only, so the tab-chain loop below leaves the slider out of the keyboard order.
    slideTransparency->setFocusPolicy(Qt::ClickFocus);
    place(slideTransparency, {720, 471, 100, 16}, R | B);
    windowTabs << TabPlace{slideTransparency, 3};
    connect(slideTransparency, &QSlider::valueChanged, this,
            [this] { slideTransparency_ValueChanged(); });

    grpCipher = new QGroupBox(QStringLiteral("Cipher Text"), content);
    grpCipher->setObjectName(QStringLiteral("grpCipher"));
    grpCipher->setFont(smallSystemFont());
    // Anchored left, top and bottom, it keeps its width and follows the window's height. With dy =
    // 60, its height grows from 445 to 505.
    place(grpCipher, {20, 14, 287, 445}, L | T | B);
    windowTabs << TabPlace{grpCipher, 0};

    // Created inside the group box, but its rectangle is given in window coordinates;
    // placeControls converts it.
    edtCipherText = new GhostField(grpCipher);
    edtCipherText->setObjectName(QStringLiteral("edtCipherText"));
    edtCipherText->setFont(smallSystemFont());
    edtCipherText->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edtCipherText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edtCipherText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // One long line of Base64 has no words: wrap it at the edge, not at its slashes.
    edtCipherText->setWordWrapMode(QTextOption::WrapAnywhere);
    edtCipherText->setTabChangesFocus(true);
    edtCipherText->setTextColor(QColor(0xFF, 0, 0));
    edtCipherText->Caption = QStringLiteral("Cipher Test Entered / Displayed Here ...");
    edtCipherText->GhostHue = QColor(0, 0, 0);
    edtCipherText->AutoGhost = true;
    place(edtCipherText, {33, 42, 261, 402}, L | T | B);
    groupTabs[grpCipher] << TabPlace{edtCipherText, 2};
    edtCipherText->MouseDown = [this](int x, int y) { return edtCipherText_MouseDown(x, y); };
    // The contextual click pops up the Edit menu (MouseDown); the field's own menu would
    // stand over it.
    edtCipherText->setContextMenuPolicy(Qt::NoContextMenu);

    grpClear = new QGroupBox(QStringLiteral("Clear Text"), content);
    grpClear->setObjectName(QStringLiteral("grpClear"));
    grpClear->setFont(smallSystemFont());
    // Anchored on all four sides, so it stretches in both directions with the window.
    place(grpClear, {319, 14, 501, 216}, L | T | R | B);
    windowTabs << TabPlace{grpClear, 2};

    edtClearText = new GhostField(grpClear);
    edtClearText->setObjectName(QStringLiteral("edtClearText"));
    edtClearText->setFont(systemFont());
    edtClearText->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edtClearText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edtClearText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    keepWrapLinear(edtClearText);
    edtClearText->setTabChangesFocus(true);
    edtClearText->setTextColor(QColor(0, 0, 0));
    edtClearText->Caption = QStringLiteral("Clear Text Entered / Displayed Here ...");
    edtClearText->GhostHue = QColor(0, 0, 0);
    edtClearText->AutoGhost = true;
    place(edtClearText, {331, 42, 477, 173}, L | T | R | B);
    groupTabs[grpClear] << TabPlace{edtClearText, 1};
    // Each change of the clear text recounts its characters through sCharCount.
    connect(edtClearText, &GhostField::LostFocus, this, [this] { edtClearText_LostFocus(); });
    connect(edtClearText, &GhostField::TextChange, this, [this] { edtClearText_TextChange(); });
    edtClearText->MouseDown = [this](int x, int y) { return edtClearText_MouseDown(x, y); };
    edtClearText->setContextMenuPolicy(Qt::NoContextMenu);

    edtSecret = new QLineEdit(content);
    edtSecret->setObjectName(QStringLiteral("edtSecret"));
    edtSecret->setFont(systemFont());
    edtSecret->setEchoMode(QLineEdit::Password);
    // The limit of 16 counts code points, as SecretInput does, not UTF-16 units.
    setSecretInput(edtSecret, 16);
    place(edtSecret, {103, 465, 133, 22}, L | B);
    windowTabs << TabPlace{edtSecret, 0};

    stt1 = new QLabel(QStringLiteral("Shared Secret"), content);
    stt1->setObjectName(QStringLiteral("stt1"));
    stt1->setFont(smallSystemFont());
    stt1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(stt1, {20, 466, 77, 20}, L | B);
    windowTabs << TabPlace{stt1, 5};

    edtCharCount = new QLineEdit(content);
    edtCharCount->setObjectName(QStringLiteral("edtCharCount"));
    edtCharCount->setFont(systemFont());
    edtCharCount->setMaxLength(16);
    // Disabled, it only shows the count and cannot be typed in.
    edtCharCount->setEnabled(false);
    place(edtCharCount, {400, 465, 89, 22}, L | B);
    windowTabs << TabPlace{edtCharCount, 6};

    stt2 = new QLabel(QStringLiteral("Characters"), content);
    stt2->setObjectName(QStringLiteral("stt2"));
    stt2->setFont(smallSystemFont());
    stt2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(stt2, {331, 465, 63, 20}, L | B);
    windowTabs << TabPlace{stt2, 7};

    chkShowSecret = new QCheckBox(QStringLiteral("Show"), content);
    chkShowSecret->setObjectName(QStringLiteral("chkShowSecret"));
    chkShowSecret->setFont(smallSystemFont());
    chkShowSecret->setFocusPolicy(Qt::ClickFocus);
    place(chkShowSecret, {241, 466, 53, 20}, L | B);
    windowTabs << TabPlace{chkShowSecret, 8};
    connect(chkShowSecret, &QCheckBox::toggled, this, [this] { chkShowSecret_Action(); });

    grpFeedback = new QGroupBox(content);
    grpFeedback->setObjectName(QStringLiteral("grpFeedback"));
    grpFeedback->setFont(smallSystemFont());
    place(grpFeedback, {319, 371, 501, 88}, L | R | B);
    windowTabs << TabPlace{grpFeedback, 10};

    lstFeedback = new FeedbackList(grpFeedback);
    lstFeedback->setObjectName(QStringLiteral("lstFeedback"));
    lstFeedback->setFont(smallSystemFont());
    lstFeedback->setHeaderHidden(true);
    lstFeedback->setRootIsDecorated(false);
    lstFeedback->setUniformRowHeights(true);
    // The first column starts 210 pixels wide and can be resized by hand. The last column
    // stretches over whatever width remains.
    lstFeedback->setColumnWidth(0, 210);
    lstFeedback->header()->setSectionResizeMode(QHeaderView::Interactive);
    lstFeedback->header()->setStretchLastSection(true);
    lstFeedback->setSelectionMode(QAbstractItemView::SingleSelection);
    lstFeedback->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstFeedback->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstFeedback->setFocusPolicy(Qt::ClickFocus);
    lstFeedback->setAttribute(Qt::WA_MacShowFocusRect, false);
    place(lstFeedback, {331, 382, 477, 67}, L | R | B);
    groupTabs[grpFeedback] << TabPlace{lstFeedback, 0};

    grpDD = new QGroupBox(QStringLiteral("Drag and Drop File Encryption Area"), content);
    grpDD->setObjectName(QStringLiteral("grpDD"));
    grpDD->setFont(smallSystemFont());
    place(grpDD, {319, 242, 501, 117}, L | R | B);
    windowTabs << TabPlace{grpDD, 11};

    lstDrop = new DropList(grpDD);
    lstDrop->setObjectName(QStringLiteral("lstDrop"));
    lstDrop->setFont(smallSystemFont());
    lstDrop->setSelectionMode(QAbstractItemView::SingleSelection);
    lstDrop->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstDrop->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Files dropped on the list go to lstDrop_DropObject.
    lstDrop->DropObject = [this](QDropEvent* event) { lstDrop_DropObject(event); };
    place(lstDrop, {331, 270, 384, 80}, L | R | B);
    groupTabs[grpDD] << TabPlace{lstDrop, 0};
    connect(lstDrop, &QListWidget::itemDoubleClicked, this, [this] { lstDrop_DoubleClick(); });

    BevelButton1 = new QToolButton(grpDD);
    BevelButton1->setObjectName(QStringLiteral("BevelButton1"));
    if (const QPixmap* lock = Pictures::lock()) BevelButton1->setIcon(QIcon(*lock));
    BevelButton1->setIconSize(QSize(32, 32));
    BevelButton1->setText(QStringLiteral("Batch"));
    BevelButton1->setToolTip(QStringLiteral("Encrypt All Files"));
    BevelButton1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    BevelButton1->setFont(smallSystemFont());
    // Never takes focus, so it never enters the tab chain.
    BevelButton1->setFocusPolicy(Qt::NoFocus);
    place(BevelButton1, {727, 270, 81, 80}, R | B);
    groupTabs[grpDD] << TabPlace{BevelButton1, 1};
    connect(BevelButton1, &QToolButton::clicked, this, [this] { BevelButton1_Action(); });

    pw1 = new ProgressWheel(content);
    pw1->setObjectName(QStringLiteral("pw1"));
    // Hidden at first. Its timer runs only while it is visible.
    pw1->setVisible(false);
    place(pw1, {688, 468, 20, 24}, R | B);
    windowTabs << TabPlace{pw1, 12};

    QList<QWidget*> order;
    appendTabOrder(order, windowTabs, groupTabs);
    QWidget* previous = nullptr;
    for (QWidget* control : order) {
        // Controls without tab focus are left out, such as the group boxes, the labels and the
        // click-only controls. Each control that is kept is chained after the previous one kept.
        if (!(control->focusPolicy() & Qt::TabFocus)) continue;
        if (previous) QWidget::setTabOrder(previous, control);
        previous = control;
    }

    // Adding the height of the window's chrome makes the content area come out at the 840 by 500
    // design size. At that size dx and dy are zero and every control sits at its recorded
    // rectangle.
    resize(kDesignSize.width(), kDesignSize.height() + chromeHeight());
    placeControls();
}

// Puts every control where its anchors take it at the content area's present size: a control
// keeps its distance to each edge it is anchored to, and stretches when anchored to both.
void wMain::placeControls() {
    const QWidget* content = centralWidget();
    // With the content area at 900 by 560, dx and dy are both 60. slideTransparency (R | B) then
    // moves to 780, 531, and grpClear (all four anchors) becomes 561 by 276.
    const int dx = content->width() - kDesignSize.width();
    const int dy = content->height() - kDesignSize.height();
    QHash<QWidget*, QRect> inWindow;
    for (const Anchored& a : anchored_) {
        QRect r = a.rect;
        if ((a.anchors & L) && (a.anchors & R))
            r.setWidth(r.width() + dx);
        else if (a.anchors & R)
            r.translate(dx, 0);
        if ((a.anchors & T) && (a.anchors & B))
            r.setHeight(r.height() + dy);
        else if (a.anchors & B)
            r.translate(0, dy);
        // A window made narrower or shorter than the design can push a stretched size below zero;
        // it is clamped to 0.
        r.setWidth(std::max(0, r.width()));
        r.setHeight(std::max(0, r.height()));
        inWindow.insert(a.control, r);
        // Controls inside a group box are given in the window's coordinates too.
        QWidget* parent = a.control->parentWidget();
        // edtCipherText's window rectangle at 33, 42, inside grpCipher at 20, 14, becomes 13, 28
        // in the box. This needs each group box to be placed before its controls, as
        // CreateControls does.
        if (inWindow.contains(parent)) r.translate(-inWindow.value(parent).topLeft());
        a.control->setGeometry(r);
    }
}

QToolBar* wMain::windowToolbar() const {
    return tbMain1;
}

bool wMain::eventFilter(QObject* watched, QEvent* event) {
    // Re-places the controls on each resize of the content area, then lets ProgramWindow handle
    // the event as usual.
    if (watched == centralWidget() && event->type() == QEvent::Resize) placeControls();
    return ProgramWindow::eventFilter(watched, event);
}

// ---- Open ------------------------------------------------------------------------------------

void wMain::open() {
    // Runs only once. Later calls from instance do nothing.
    if (opened_) return;
    opened_ = true;
    // The controls' Open events come before the window's.
    edtCipherText->Event_Open();
    edtClearText->Event_Open();
    lstDrop_Open();
    Event_Open();
    // Activation focuses the window's focus widget, or else the first in the tab chain, the
    // cipher-text pane, whose focus would empty its caption. The secret field takes it instead.
    edtSecret->setFocus(Qt::OtherFocusReason);
    show();
}

void wMain::Event_Open() {
    sSetupWindow();
}

void wMain::sSetupWindow() {
    sGetWindowPosition();
    mCodebaseStd::sSpeakText_IfSet(QStringLiteral("Welcome to Zandrel"));
    // The update check runs only when the stored setting reads TRUE, in any letter case.
    if (mGeneralSettings::GETpUpdateAtStartup().compare(QLatin1String("TRUE"),
                                                        Qt::CaseInsensitive) == 0)
        mCodebaseStd::sCheckForUpdates(false, this);
    // On platform "L", hides the transparency slider, shortens the two labels and drops the
    // checkbox text.
    if (mCodeBaseGlv::GETpPlatform() == QLatin1String("L")) {
        slideTransparency->setVisible(false);
        stt1->setText(QStringLiteral("Key:"));
        stt2->setText(QStringLiteral("Chars:"));
        chkShowSecret->setText(QString());
    }
}

void wMain::sGetWindowPosition() {
    // First run (nothing stored): the size the window was designed at, so that every pane shows.
    const int h = storedOrNone(mScreenSettings::GETpWinHeight());
    setHeight(h == 0 ? kDesignSize.height() : std::max(h, MinHeight));
    setWidth(std::max(storedOrNone(mScreenSettings::GETpWinWidth()), MinWidth));

    const int l = storedOrNone(mScreenSettings::GETpWinLeft());
    // A left edge from 0 to 44 moves to 45, and a top edge from 0 to 99 moves to 100; a top of 30,
    // for example, becomes 100. Negative values stay as they are, and fitOntoScreens then brings
    // the window onto the screens.
    setLeft(l >= 0 && l < 45 ? 45 : l);
    const int t = storedOrNone(mScreenSettings::GETpWinTop());
    setTop(t >= 0 && t < 100 ? 100 : t);
    windowlayout::fitOntoScreens(this);

    // A stored value of 10 or less is written back as 100.
    if (mScreenSettings::GETpWinTransp() <= 10) mScreenSettings::SETpWinTransp(100);
    // A hand-edited value above 100 would ask for more than opaque.
    const int transparency = std::min(mScreenSettings::GETpWinTransp(), 100);
    // Blocks valueChanged while the slider is set, so slideTransparency_ValueChanged does not
    // apply the same transparency a second time.
    const QSignalBlocker quiet(slideTransparency);
    // A stored 75 becomes 0.75 here.
    platform::services().windowEffects->setTransparency(this,
                                                        static_cast<float>(transparency / 100.0));
    slideTransparency->setValue(transparency);
}

// ---- Control handlers ------------------------------------------------------------------------

void wMain::slideTransparency_ValueChanged() {
    platform::services().windowEffects->setTransparency(
        this, static_cast<float>(slideTransparency->value() / 100.0));
}

namespace {
// A contextual click in a pane pops up the Edit menu at the mouse; the platform carries out the
// chosen item. The click itself is never consumed.
bool popUpEditMenu(QMenu* editMenu) {
    // Pops up only on a contextual click and only when an Edit menu exists.
    if (GhostField::IsContextualClick() && editMenu) editMenu->popup(QCursor::pos());
    return false;
}
}  // namespace

bool wMain::edtCipherText_MouseDown(int, int) {
    return popUpEditMenu(EditMenu());
}

bool wMain::edtClearText_MouseDown(int, int) {
    return popUpEditMenu(EditMenu());
}

void wMain::edtClearText_LostFocus() {}

void wMain::edtClearText_TextChange() {
    sCharCount();
}

void wMain::chkShowSecret_Action() {
    // Checked shows the secret in plain text; unchecked hides it behind password echo.
    edtSecret->setEchoMode(chkShowSecret->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

// ---- Close -----------------------------------------------------------------------------------

// A close while a file operation runs (the close box, or any quit, which closes every window)
// stops the operation first and closes once it has unwound, so no work goes on unseen.
void wMain::closeEvent(QCloseEvent* event) {
    if (FileOperationGuard::running()) {
        event->ignore();
        // Once the operation has unwound, close runs again. This time it finds no operation
        // running and goes on to Event_Close.
        FileOperationGuard::requestStop([this] { close(); });
        return;
    }
    // Runs only when no file operation is running, and before the close is accepted.
    Event_Close();
    event->accept();
}

void wMain::Event_Close() {
    sCloseWindow();
}

void wMain::sCloseWindow() {
    // Saves the size, the position and the slider's transparency under "wMain" before the window
    // transition runs.
    mScreenSettings::sSavePrefsOnClose(QStringLiteral("wMain"), Height(), Width(), Left(), Top(),
                                       slideTransparency->value());
    mCodebaseStd::sFXWindowTransition(QStringLiteral("Flip"), QStringLiteral("Left"), 1, 0, this);
    // Closing the main window ends the program once its placement is saved.
    platform::services().desktop->quit();
}
