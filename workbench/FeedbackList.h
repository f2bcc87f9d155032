#pragma once

#include <QTreeWidget>

// The feedback list: two columns with a thin dotted line between them, over the list's whole
// height, and no lines between the rows.
class FeedbackList : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
