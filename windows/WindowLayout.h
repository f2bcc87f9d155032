#pragma once

#include <QFlags>
#include <QFont>
#include <QRect>

class QWidget;

// Small helpers shared by the windows of this folder: the two interface fonts and placing a
// control at its layout rectangle, keeping its distance to the edges it is locked to.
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

// The platform's ordinary ("System") and small ("SmallSystem") interface fonts.
QFont systemFont();
QFont smallSystemFont();

}  // namespace windowlayout

Q_DECLARE_OPERATORS_FOR_FLAGS(windowlayout::EdgeFlags)
