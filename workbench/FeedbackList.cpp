#include "workbench/FeedbackList.h"

#include <QHeaderView>
#include <QPainter>

void FeedbackList::paintEvent(QPaintEvent* event) {
    QTreeWidget::paintEvent(event);
    if (columnCount() < 2) return;
    // The last pixel column of the first column, wherever the user has dragged the divider.
    const int x = header()->sectionViewportPosition(1) - 1;
    if (x < 0 || x >= viewport()->width()) return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Mid), 0, Qt::DotLine));
    painter.drawLine(x, 0, x, viewport()->height() - 1);
}
