/*
 * A tree view over its own FeedbackModel, made as a child in the constructor. Its calls pass
 * straight to the model, and it paints a dotted divider after the first column.
 */
#include "workbench/FeedbackList.h"

#include <QHeaderView>
#include <QPainter>

#include "workbench/FeedbackModel.h"

FeedbackList::FeedbackList(QWidget* parent) : QTreeView(parent), rows_(new FeedbackModel(this)) {
    setModel(rows_);
}

void FeedbackList::addRow(const QString& stamp, const QString& message) {
    rows_->prepend(stamp, message);
}

void FeedbackList::clear() {
    rows_->clear();
}

int FeedbackList::rowCount() const {
    return rows_->rowCount();
}

int FeedbackList::columnCount() const {
    return rows_->columnCount();
}

QString FeedbackList::text(int row, int column) const {
    return rows_->index(row, column).data().toString();
}

QRect FeedbackList::rowRect(int row) const {
    return visualRect(rows_->index(row, 0));
}

void FeedbackList::paintEvent(QPaintEvent* event) {
    // The line is drawn after the base painting so that it lies over the cells.
    QTreeView::paintEvent(event);
    if (columnCount() < 2) return;
    // The last pixel column of the first column, wherever the user has dragged the divider.
    const int x = header()->sectionViewportPosition(1) - 1;
    if (x < 0 || x >= viewport()->width()) return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Mid), 0, Qt::DotLine));
    painter.drawLine(x, 0, x, viewport()->height() - 1);
}
