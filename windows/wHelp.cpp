/*
 * Builds the help viewer: a resizable main window whose central area holds a transparency slider
 * and a group box with a topic pop-up and a read-only text, plus the toolbar class tbHelp, which
 * reports item clicks by name. instance() creates one window and runs Event_Open, which restores
 * the stored size, position and transparency, fits the window to the screens and fills the topic
 * list. Choosing a topic routes by name to one of the h methods, and toolbar names route to
 * speaking or printing the text. Every resize re-places the controls from a fixed layout drawn at
 * the minimum size, and closing saves the placement and transparency.
 */
#include "windows/wHelp.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSlider>

#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/Menu.h"
#include "core/Pictures.h"
#include "core/ScreenSettings.h"
#include "core/TextPrinter.h"
#include "platform/Services.h"
#include "windows/HelpText.h"
#include "windows/WindowLayout.h"

namespace {

// A guarded pointer that turns null once the window deletes itself on close, so the next
// instance() builds a new one.
QPointer<wHelp>& current() {
    static QPointer<wHelp> window;
    return window;
}

// Platform code "L", compared case-insensitively; it decides the pop-up's place, whether the
// slider is shown and whether Speak works.
bool isLinux() {
    return mCodeBaseGlv::GETpPlatform().compare(QLatin1String("L"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// ---- toolbar -------------------------------------------------------------------------------

tbHelp::tbHelp(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("tbHelp1"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    // PreventContextMenu stops the main window's toolbar menu from opening over this bar.
    setContextMenuPolicy(Qt::PreventContextMenu);

    // Each button is a QAction named after its item, with its help tag as the tooltip; a missing
    // picture only leaves it without an icon.
    auto button = [this](const QString& name, const QString& caption, const QString& helpTag,
                         const QPixmap* icon) {
        auto* item = new QAction(caption, this);
        item->setObjectName(name);
        item->setToolTip(helpTag);
        item->setEnabled(true);
        if (icon) item->setIcon(QIcon(*icon));
        addAction(item);
        return item;
    };
    auto separator = [this](const QString& name) {
        QAction* item = addSeparator();
        item->setObjectName(name);
        item->setText(QStringLiteral("Untitled"));
        return item;
    };

    tooSpeak = button(QStringLiteral("tooSpeak"), QStringLiteral("Speak"),
                      QStringLiteral("Read the Help Text Aloud"), Pictures::speaker());
    sep1 = separator(QStringLiteral("sep1"));
    tooPrint = button(QStringLiteral("tooPrint"), QStringLiteral("Print"),
                      QStringLiteral("Print the Help Text"), Pictures::printer());
    sep2 = separator(QStringLiteral("sep2"));
    auto* space = new QWidget(this);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolItem1 = addWidget(space);
    ToolItem1->setObjectName(QStringLiteral("ToolItem1"));
    ToolItem1->setText(QStringLiteral("Untitled"));

    // A triggered item is reported only by its objectName; the receiver decides what that name
    // means.
    connect(this, &QToolBar::actionTriggered, this,
            [this](QAction* item) { emit Action(item->objectName()); });
}

QStringList tbHelp::itemNames() const {
    QStringList names;
    // This follows actions(), so the separators and the space are listed too, in append order:
    // tooSpeak, sep1, tooPrint, sep2, ToolItem1.
    for (QAction* item : actions()) names << item->objectName();
    return names;
}

// ---- window --------------------------------------------------------------------------------

wHelp* wHelp::instance() {
    if (!current()) {
        auto* window = new wHelp();
        // Stored before Event_Open, so exists() and instance() see this window while it restores
        // its placement.
        current() = window;
        window->Event_Open();
    }
    return current();
}

bool wHelp::exists() {
    return !current().isNull();
}

void wHelp::Show() {
    show();
    raise();
    activateWindow();
}

QString wHelp::placeholderText() {
    return QStringLiteral("Please select a Help Topic from the Menu above ...");
}

wHelp::wHelp() : ProgramWindow(nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("wHelp"));
    Layout();
    CreateControls();
    // Quitting the program closes the help window too, so that its placement is kept.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (isVisible()) close();
    });
}

wHelp::~wHelp() = default;

void wHelp::Layout() {
    mMenu::instance().installOn(this);
    setWindowTitle(QStringLiteral("Help"));
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    // The content cannot shrink below MinWidth by MinHeight, the size that the fixed layout in
    // placeControls is drawn for; 32000 is its ceiling.
    content->setMinimumSize(MinWidth, MinHeight);
    content->setMaximumSize(32000, 32000);
    setCentralWidget(content);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
}

void wHelp::CreateControls() {
    QWidget* content = centralWidget();

    slideTransparency = new QSlider(Qt::Horizontal, content);
    slideTransparency->setObjectName(QStringLiteral("slideTransparency"));
    // The range 10 to 100 is the opacity in percent; with tracking on, each value applies while
    // dragging.
    slideTransparency->setRange(10, 100);
    slideTransparency->setValue(100);
    slideTransparency->setSingleStep(1);
    slideTransparency->setPageStep(20);
    slideTransparency->setTracking(true);
    slideTransparency->setFocusPolicy(Qt::NoFocus);
    connect(slideTransparency, &QSlider::valueChanged, this,
            [this] { slideTransparency_ValueChanged(); });

    grpHelp = new QGroupBox(QStringLiteral("Zandrel Help System"), content);
    grpHelp->setObjectName(QStringLiteral("grpHelp"));
    grpHelp->setFont(windowlayout::smallSystemFont());

    edtHelpText = new HelpText(grpHelp);
    edtHelpText->setObjectName(QStringLiteral("edtHelpText"));
    edtHelpText->setFont(windowlayout::systemFont());
    edtHelpText->setReadOnly(true);
    edtHelpText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edtHelpText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edtHelpText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edtHelpText->setTabChangesFocus(true);
    edtHelpText->setContextMenuPolicy(Qt::NoContextMenu);
    // Read-only, yet selectable with mouse and keyboard so that Copy works.
    edtHelpText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Mouse presses arrive on the viewport and focus changes on the field itself, so both are
    // filtered; see eventFilter.
    edtHelpText->viewport()->installEventFilter(this);
    edtHelpText->installEventFilter(this);

    popupHELP = new QComboBox(grpHelp);
    popupHELP->setObjectName(QStringLiteral("popupHELP"));
    popupHELP->setFont(windowlayout::systemFont());
    popupHELP->setPlaceholderText(QStringLiteral("Choose a Help Topic ..."));
    // This fires on every index change, which is why sPopulateMenu blocks signals while it adds
    // rows and clears the index.
    connect(popupHELP, &QComboBox::currentIndexChanged, this, [this] { popupHELP_Change(); });

    tbHelp1 = new tbHelp(this);
    addToolBar(Qt::TopToolBarArea, tbHelp1);
    connect(tbHelp1, &tbHelp::Action, this,
            [this](const QString& itemName) { tbHelp1_Action(itemName); });

    // Keyboard order: the help text, then the topic list; the slider is no stop.
    setTabOrder(edtHelpText, popupHELP);
    placeControls();
}

// Positions in window pixels with the edges each control keeps its distance to.
void wHelp::placeControls() {
    // Areas below the minimum count as the minimum, so dx and dy never go negative; for example, a
    // 561 by 595 area gives dx 100 and dy 100.
    const QSize size = centralWidget()->size().expandedTo(QSize(MinWidth, MinHeight));
    const int dx = size.width() - MinWidth;
    const int dy = size.height() - MinHeight;
    using windowlayout::place;
    using E = windowlayout::Edges;
    // Locked left and bottom: with dy 100 the slider moves from y 459 to 559 and keeps its width.
    place(slideTransparency, QRect(20, 459, 100, 16), E::Left | E::Bottom, dx, dy);
    // Locked to all edges: the group stretches with the window, so 421 by 433 grows to 521 by 533
    // for dx and dy of 100.
    place(grpHelp, QRect(20, 14, 421, 433), E::All, dx, dy);
    // Children of the group box: window positions less the group box's origin.
    const QPoint group(20, 14);
    // Inside the group this is 12,78 at 397 by 342, and it stretches by the same dx and dy as the
    // group, so its inner margins stay fixed.
    place(edtHelpText, QRect(QPoint(32, 92) - group, QSize(397, 342)), E::All, dx, dy);
    // On "L" the pop-up sits 5 pixels higher, at 43, and is 30 high; elsewhere it takes its own
    // size hint, at least 20. Locked left and top, it neither moves nor stretches.
    const int popupTop = isLinux() ? 48 - 5 : 48;
    const int popupHeight = isLinux() ? 30 : qMax(20, popupHELP->sizeHint().height());
    place(popupHELP, QRect(QPoint(32, popupTop) - group, QSize(397, popupHeight)), E::Left | E::Top,
          dx, dy);
}

void wHelp::resizeEvent(QResizeEvent* event) {
    ProgramWindow::resizeEvent(event);
    placeControls();
}

QToolBar* wHelp::windowToolbar() const {
    return tbHelp1;
}

// ---- open, placement, close ----------------------------------------------------------------

void wHelp::Event_Open() {
    sSetupWindow();
}

void wHelp::sSetupWindow() {
    sGetWindowPosition();
    sPopulateMenu();
    edtHelpText->setPlainText(placeholderText());
    if (isLinux()) {
        slideTransparency->setVisible(false);
        placeControls();  // the pop-up: 30 high, 5 higher up
    }
}

void wHelp::sGetWindowPosition() {
    // MakeTransparentMBS: Qt windows take an opacity without preparation.
    const int storedHeight = storedOrNone(mScreenSettings::GEThWinHeight());
    // A stored size below the minimum is raised to it; for example, any height under 495 becomes
    // 495.
    setHeight(storedHeight < MinHeight ? MinHeight : storedHeight);
    const int storedWidth = storedOrNone(mScreenSettings::GEThWinWidth());
    setWidth(storedWidth < MinWidth ? MinWidth : storedWidth);
    setLeft(storedOrNone(mScreenSettings::GEThWinLeft()));
    setTop(storedOrNone(mScreenSettings::GEThWinTop()));
    // The position is held to at least 60 from the top and 25 from the left before fitting, and
    // fitting may still move or cut the window onto a screen.
    if (Top() < 60) setTop(60);
    if (Left() < 25) setLeft(25);
    windowlayout::fitOntoScreens(this);
    // A stored transparency of 10 or less is replaced by 100, and that 100 is stored, so the
    // window opens fully opaque; 11 and above is kept.
    if (mScreenSettings::GEThWinTransp() <= 10) mScreenSettings::SEThWinTransp(100);
    const int transparency = mScreenSettings::GEThWinTransp();
    // Percent becomes opacity, so 75 gives 0.75, passed through float precision.
    platform::services().windowEffects->setTransparency(
        this, static_cast<double>(static_cast<float>(transparency / 100.0)));
    // Blocked so that the slider's valueChanged handler does not apply the same opacity a second
    // time.
    const QSignalBlocker quiet(slideTransparency);
    slideTransparency->setValue(transparency);
}

void wHelp::sPopulateMenu() {
    const QSignalBlocker quiet(popupHELP);
    // Blocked so that adding the rows and clearing the index run no topic.
    popupHELP->addItems(topicNames());
    // No row is chosen until the user picks one, so every topic, the first included, can be
    // picked and the list's own placeholder shows meanwhile.
    popupHELP->setCurrentIndex(-1);
}

void wHelp::closeEvent(QCloseEvent* event) {
    Event_Close();
    // Accepted unconditionally: the window always closes, and WA_DeleteOnClose then deletes it.
    event->accept();
}

void wHelp::Event_Close() {
    sCloseWindow();
}

void wHelp::sCloseWindow() {
    // The size, the position and the slider's percent are saved under the name "wHelp" before the
    // flip transition runs.
    mScreenSettings::sSavePrefsOnClose(QStringLiteral("wHelp"), Height(), Width(), Left(), Top(),
                                       slideTransparency->value());
    mCodebaseStd::sFXWindowTransition(QStringLiteral("Flip"), QStringLiteral("Left"), 1, 0, this);
}

// ---- handlers ------------------------------------------------------------------------------

void wHelp::slideTransparency_ValueChanged() {
    platform::services().windowEffects->setTransparency(
        this, static_cast<double>(static_cast<float>(slideTransparency->value() / 100.0)));
}

void wHelp::edtHelpText_LostFocus() {}

bool wHelp::edtHelpText_MouseDown(int x, int y, bool isContextualClick) {
    if (isContextualClick) {
        // The menu pops up only when EditMenu returns one; the viewport-local point is mapped to
        // screen coordinates for it.
        if (QMenu* edit = EditMenu())
            edit->popup(edtHelpText->viewport()->mapToGlobal(QPoint(x, y)));
    }
    return false;
}

bool wHelp::eventFilter(QObject* watched, QEvent* event) {
    if (edtHelpText && watched == edtHelpText->viewport() &&
        event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // These are viewport coordinates, matching the mapping in edtHelpText_MouseDown; only the
        // right button counts as a contextual click.
        const QPoint at = mouse->position().toPoint();
        // The handler's answer is always false: the field goes on to handle the click.
        edtHelpText_MouseDown(at.x(), at.y(), mouse->button() == Qt::RightButton);
    }
    if (edtHelpText && watched == edtHelpText && event->type() == QEvent::FocusOut)
        edtHelpText_LostFocus();
    // Every event, including those handled above, goes on to the base filter, and its answer is
    // returned.
    return ProgramWindow::eventFilter(watched, event);
}

void wHelp::popupHELP_Change() {
    const QString row = popupHELP->currentText();
    struct Route {
        const char* name;
        void (wHelp::*topic)();
    };
    // Rows are matched to topic methods by name, case-insensitively; a row not in the table, or
    // the empty text while no row is chosen, changes nothing.
    static const Route routes[] = {
        {"Quick Start", &wHelp::hQuickStart},
        {"Overview", &wHelp::hOverview},
        {"Encrypting Text", &wHelp::hEncrypting},
        {"Encrypting a File", &wHelp::hEncryptingFile},
        {"Decrypting Text", &wHelp::hDecrypting},
        {"Decrypting a File", &wHelp::hDecryptingFile},
        {"Create Email Message", &wHelp::hCreateEmail},
        {"Copy to Clipboard", &wHelp::hCopyToClipboard},
    };
    for (const Route& route : routes) {
        if (row.compare(QLatin1String(route.name), Qt::CaseInsensitive) == 0) {
            (this->*route.topic)();
            return;
        }
    }
}

void wHelp::tbHelp1_Action(const QString& itemName) {
    // Names are compared case-insensitively; the separators, the space and any other name do
    // nothing.
    if (itemName.compare(QLatin1String("tooSpeak"), Qt::CaseInsensitive) == 0)
        sSpeak();
    else if (itemName.compare(QLatin1String("tooPrint"), Qt::CaseInsensitive) == 0)
        sPrint();
}

void wHelp::sPrint() {
    core::printText(edtHelpText->toPlainText(), this);
}

void wHelp::sSpeak() {
    // On "L" speaking is refused with a warning and nothing is spoken; elsewhere the whole text as
    // shown, the placeholder included, is spoken.
    if (isLinux()) {
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Sorry: Speech is Not Supported on Linux ..."));
        return;
    }
    mCodebaseStd::sSpeakText(edtHelpText->toPlainText());
}
