#include "core/ProgramWindow.h"

#include <QLayout>
#include <QMenu>
#include <QToolBar>

#include "core/Menu.h"

int ProgramWindow::chromeHeight() const {
    // Menu bar and toolbar stand above the content area inside the Qt window.
    if (QLayout* l = layout()) l->activate();
    int chrome = 0;
    if (QWidget* bar = menuWidget(); bar && bar->isVisibleTo(this)) {
        const int wrapped = bar->heightForWidth(width());
        chrome += wrapped > 0 ? wrapped : bar->sizeHint().height();
    }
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

void ProgramWindow::setHeight(int height) {
    resize(width(), height + chromeHeight());
    if (layout()) layout()->activate();
}
void ProgramWindow::setWidth(int width) {
    resize(width, height());
    if (layout()) layout()->activate();
}
void ProgramWindow::setLeft(int left) {
    move(left, y());
}
void ProgramWindow::setTop(int top) {
    move(x(), top);
}

QMenu* ProgramWindow::EditMenu() const {
    return mMenu::instance().menu(QStringLiteral("EditMenu"));
}
