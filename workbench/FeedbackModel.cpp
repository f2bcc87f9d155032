/*
 * Rows are stored oldest first in a vector, and view row r maps to element size-1-r, so the newest
 * row is row 0. prepend appends to the vector but reports an insert at row 0, which matches that
 * mapping.
 */
#include "workbench/FeedbackModel.h"

void FeedbackModel::prepend(const QString& stamp, const QString& message) {
    beginInsertRows(QModelIndex(), 0, 0);
    oldestFirst_.push_back(Row{stamp, message});
    endInsertRows();
}

void FeedbackModel::clear() {
    beginResetModel();
    oldestFirst_.clear();
    endResetModel();
}

int FeedbackModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(oldestFirst_.size());
}

int FeedbackModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant FeedbackModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    // With three rows stored, view row 0 reads element 2, the newest; checkIndex has already kept
    // the row in range.
    const Row& row = oldestFirst_[oldestFirst_.size() - 1 - std::size_t(index.row())];
    return index.column() == 0 ? row.stamp : row.message;
}

Qt::ItemFlags FeedbackModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}
