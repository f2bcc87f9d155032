#pragma once

#include <QMainWindow>

class QMenu;
class QToolBar;

// A document window with the shared menu bar and a toolbar. Its Height, Width, Left and Top
// are counted as the program stores them: the size is that of the content area below the menu
// bar and the toolbar, the position is the window's own.
class ProgramWindow : public QMainWindow {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;

    // The largest size, and the farthest distance from the main screen's corner, that a window
    // can have (window systems count in 16 bits). The setters clamp to it.
    static constexpr int kMaxExtent = 32000;
    // A stored size or position beyond that, which no window or screen has (a damaged file),
    // counts as none stored: 0.
    static int storedOrNone(int value);

    int Height() const;
    int Width() const;
    int Left() const;
    int Top() const;
    void setHeight(int height);
    void setWidth(int width);
    void setLeft(int left);
    void setTop(int top);

    // The Edit menu of the shared menu bar (panes pop it up on a contextual click).
    QMenu* EditMenu() const;

protected:
    // Height of the menu bar and the toolbar above the content area.
    int chromeHeight() const;
    // The window's own toolbar, counted in the chrome while it shows.
    virtual QToolBar* windowToolbar() const = 0;
};
