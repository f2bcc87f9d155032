#include "windows/WindowLayout.h"

#include <QApplication>
#include <QWidget>

namespace windowlayout {

void place(QWidget* control, QRect layout, EdgeFlags edges, int dx, int dy) {
    if (!control) return;
    if (edges.testFlag(Edge::Left) && edges.testFlag(Edge::Right))
        layout.setWidth(layout.width() + dx);
    else if (edges.testFlag(Edge::Right))
        layout.translate(dx, 0);
    if (edges.testFlag(Edge::Top) && edges.testFlag(Edge::Bottom))
        layout.setHeight(layout.height() + dy);
    else if (edges.testFlag(Edge::Bottom))
        layout.translate(0, dy);
    control->setGeometry(layout);
}

QFont systemFont() {
    return QApplication::font();
}

QFont smallSystemFont() {
    QFont font = QApplication::font();
    // The Mac's small system font is 11 points beside the ordinary 13.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(qMax(7.0, font.pointSizeF() * 11.0 / 13.0));
    else if (font.pixelSize() > 0)
        font.setPixelSize(qMax(9, font.pixelSize() * 11 / 13));
    return font;
}

}  // namespace windowlayout
