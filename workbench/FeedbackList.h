#pragma once

#include <QTreeView>

class FeedbackModel;

// The feedback list: two columns (time stamp, message), newest row on top, with a thin dotted
// line between the columns over the list's whole height and no lines between the rows.
// Adding a row costs the same however many rows the list holds.
class FeedbackList : public QTreeView {
    Q_OBJECT
public:
    explicit FeedbackList(QWidget* parent = nullptr);

    // Puts a row on top.
    void addRow(const QString& stamp, const QString& message);
    void clear();

    int rowCount() const;
    int columnCount() const;
    // The text of a row as shown, counted from the top (the newest row is 0).
    QString text(int row, int column) const;
    // Where a row is shown, in the viewport.
    QRect rowRect(int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FeedbackModel* rows_;
};
