/*
 * Presents a list's items to Qt as a single column of rows. follow() checks a reported change
 * against rows_, the count Qt was last told, and against the present item count. When the numbers
 * agree, the matching Qt notification goes out; otherwise resync() evens out the count at the end
 * and marks all rows as changed. rows_ moves only between a begin and an end call, as Qt requires.
 */
#include "backends/qt/ListItemsModel.h"

#include "backends/qt/Input.h"

namespace zelk::qt {

using Kind = TListChange::Kind;

ListItemsModel::ListItemsModel(const TListItems& items, QObject* parent)
    : QAbstractListModel(parent), items_(items) {}

int ListItemsModel::rowCount(const QModelIndex& parent) const {
    // rows_, not items_.Count(): Qt must not see a new count before it has been announced. A valid
    // parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : rows_;
}

QVariant ListItemsModel::data(const QModelIndex& index, int role) const {
    // Inside an update the items may already be fewer than the rows shown.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= items_.Count()) return {};
    return q(items_.Item(index.row()).Caption);
}

Qt::ItemFlags ListItemsModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant ListItemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) return caption_;
    return {};
}

void ListItemsModel::setCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

TListChange ListItemsModel::follow(const TListChange& change) {
    const int count = items_.Count();
    const int first = change.first, n = change.count;
    switch (change.kind) {
    case Kind::Inserted:
        // Only an append at the end is passed on as an insert. With 5 rows shown, first 5 and n 2
        // need 7 items, and rows 5 to 6 are announced; an insert at row 2 goes to resync()
        // instead.
        if (n > 0 && first == rows_ && rows_ + n == count) {
            beginInsertRows({}, first, first + n - 1);
            rows_ = count;
            endInsertRows();
            return change;
        }
        break;
    case Kind::Removed:
        // With 10 rows shown, removing 2 from row 3 must leave 8 items, and rows 3 to 4 are
        // announced. Any other count means more has happened than this change tells.
        if (n >= 0 && first >= 0 && first + n <= rows_ && rows_ - n == count) {
            if (n == 0) return change;
            // Emptying the list goes out as one reset, which also makes an attached view drop its
            // selection and current row.
            if (count == 0) {
                beginResetModel();
                rows_ = 0;
                endResetModel();
            } else {
                beginRemoveRows({}, first, first + n - 1);
                rows_ = count;
                endRemoveRows();
            }
            return change;
        }
        break;
    case Kind::Changed:
        if (rows_ == count && first >= 0 && first + n <= count) {
            if (n > 0) emit dataChanged(index(first), index(first + n - 1), {Qt::DisplayRole});
            return change;
        }
        break;
    case Kind::Reset:
        break;
    }
    resync();
    // The reset tells the caller that the row numbers in the change it passed in cannot be used.
    return {Kind::Reset, 0, count};
}

void ListItemsModel::resync() {
    // Rows keep their places, as do the selection, the focus mark and the
    // scroll position that the toolkit expects to stay put by index.
    const int count = items_.Count();
    // With 10 rows shown and 7 items left, rows 7 to 9 go and rows 0 to 6 are then reported as
    // changed.
    if (count < rows_) {
        beginRemoveRows({}, count, rows_ - 1);
        rows_ = count;
        endRemoveRows();
    } else if (count > rows_) {
        beginInsertRows({}, rows_, count - 1);
        rows_ = count;
        endInsertRows();
    }
    if (rows_ > 0) emit dataChanged(index(0), index(rows_ - 1), {Qt::DisplayRole});
}

} // namespace zelk::qt
