#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

// The feedback list's rows. They are kept in the order they came and shown the other way
// round, so a new row on top is an append: no row moves, whatever the list holds.
class FeedbackModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Puts a row on top.
    void prepend(const QString& stamp, const QString& message);
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Row {
        QString stamp;
        QString message;
    };
    std::vector<Row> oldestFirst_;
};
