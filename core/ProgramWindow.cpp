/*
 * Converts between the window's Qt geometry and the values the program stores. Heights leave out
 * the chrome, meaning the menu bar and toolbar above the content area, while width and position
 * are Qt's own. Each setter clamps its value to kMaxExtent first. setHeight then adds the chrome
 * back, so the content area gets the height that was asked for.
 */
#include "core/ProgramWindow.h"

#include <QLayout>
#include <QMenu>
#include <QToolBar>
#include <algorithm>

#include "core/Menu.h"

int ProgramWindow::chromeHeight() const {
    // Menu bar and toolbar stand above the content area inside the Qt window.
    if (QLayout* l = layout()) l->activate();
    int chrome = 0;
    if (QWidget* bar = menuWidget(); bar && bar->isVisibleTo(this)) {
        // A menu bar that wraps onto several lines reports its height for this width. Without
        // height-for-width it gives -1, and sizeHint's single line is used instead.
        const int wrapped = bar->heightForWidth(width());
        chrome += wrapped > 0 ? wrapped : bar->sizeHint().height();
    }
    // isHidden is true only for an explicitly hidden toolbar, so one that is not yet shown still
    // counts.
    if (const QToolBar* toolbar = windowToolbar(); toolbar && !toolbar->isHidden())
        chrome += toolbar->sizeHint().height();
    return chrome;
}

int ProgramWindow::Height() const {
    return height() - chromeHeight();
}
int ProgramWindow::Width() const {
    return width();
}
int ProgramWindow::Left() const {
    return x();
}
int ProgramWindow::Top() const {
    return y();
}

int ProgramWindow::storedOrNone(int value) {
    // For example, 40000 gives 0, while -32000 stays -32000.
    return value < -kMaxExtent || value > kMaxExtent ? 0 : value;
}

// Stored values come from a file the user may have edited: clamped before any arithmetic.
void ProgramWindow::setHeight(int height) {
    // For example, setHeight(500) with a 60-pixel chrome makes the window 560 high. Clamping first
    // keeps a damaged value from overflowing the sum.
    resize(width(), std::clamp(height, 0, kMaxExtent) + chromeHeight());
    if (layout()) layout()->activate();
}
void ProgramWindow::setWidth(int width) {
    resize(std::clamp(width, 0, kMaxExtent), height());
    if (layout()) layout()->activate();
}
void ProgramWindow::setLeft(int left) {
    move(std::clamp(left, -kMaxExtent, kMaxExtent), y());
}
void ProgramWindow::setTop(int top) {
    move(x(), std::clamp(top, -kMaxExtent, kMaxExtent));
}

QMenu* ProgramWindow::EditMenu() const {
    return mMenu::instance().menu(QStringLiteral("EditMenu"));
}
