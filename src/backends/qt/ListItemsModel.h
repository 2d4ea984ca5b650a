#pragma once
#include <QAbstractListModel>

#include "toolkit/ListView.h"

namespace zelk::qt {

// The rows of a list view, read straight from its items. The model keeps only
// how many rows the view has been told of, so that Qt hears of each change
// as an insert, a removal or changed rows while the items themselves have
// already changed.
class ListItemsModel : public QAbstractListModel {
public:
    explicit ListItemsModel(const TListItems& items, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void setCaption(const QString& caption);

    // Tells the view of the items' last change; returns the change as told,
    // a reset when it did not match the rows shown (as for the first call).
    TListChange follow(const TListChange& change);

private:
    void resync();
    const TListItems& items_;
    int rows_ = 0;
    QString caption_;
};

} // namespace zelk::qt
