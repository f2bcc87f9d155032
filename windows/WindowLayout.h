#pragma once

#include <QFlags>
#include <QFont>
#include <QRect>

class QWidget;

// Small helpers shared by the program's windows: the two interface fonts, placing a control at
// its layout rectangle, keeping its distance to the edges it is locked to, and fitting a window
// to the screens.
namespace windowlayout {

enum class Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };
Q_DECLARE_FLAGS(EdgeFlags, Edge)

struct Edges {
    static constexpr EdgeFlags None{};
    static constexpr EdgeFlags Left{Edge::Left};
    static constexpr EdgeFlags Top{Edge::Top};
    static constexpr EdgeFlags Right{Edge::Right};
    static constexpr EdgeFlags Bottom{Edge::Bottom};
    static constexpr EdgeFlags All{EdgeFlags(Edge::Left) | Edge::Top | Edge::Right | Edge::Bottom};
};

// Places the control at its layout rectangle after the window grew by dx and dy: a control
// locked to both opposite edges stretches, one locked to the right or bottom edge only moves.
void place(QWidget* control, QRect layout, EdgeFlags edges, int dx, int dy);

// Fits a top-level window, placed as stored, to the screens' available area before it shows,
// so that a damaged or foreign value can make neither a window of gigabytes nor one out of
// reach: one with no grip on any screen is put wholly onto the nearest; one larger than the
// screens side by side is cut to them and moved onto them; any other stays as it is. A window's
// minimum size is kept, also where a screen is smaller. What counts is all the window takes on
// the screen, its menu bar, toolbar and frame included: a window not yet framed by the window
// system is fitted again once it shows in its frame.
void fitOntoScreens(QWidget* window);

// The platform's ordinary ("System") and small ("SmallSystem") interface fonts.
QFont systemFont();
QFont smallSystemFont();

}  // namespace windowlayout

Q_DECLARE_OPERATORS_FOR_FLAGS(windowlayout::EdgeFlags)
