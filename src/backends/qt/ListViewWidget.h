#pragma once
#include <QTreeView>

#include "backends/qt/ControlPeer.h"
#include "backends/qt/ListItemsModel.h"
#include "backends/qt/WidestCaption.h"

namespace zelk {
class TListView;
}

namespace zelk::qt {

// A one-column list without a header, over a model of the control's items.
// The toolkit owns the selection: a press goes to the control, which selects
// through ItemAt; keyboard moves are Qt's and are reported as UserSelect.
// Dragging an item with the left button moves the drop target and drops it;
// files dropped from outside are handed over.
class ListViewWidget : public QTreeView {
public:
    ListViewWidget(TListView& view, FormContext& ctx, QWidget* parent);

    // Row at a point of the control (client pixels), or -1.
    int rowAt(QPoint client) const;
    // Shows the control's rows (after its last change), selection and column.
    void showItems();
    void showSelection();
    void showColumn();
    void showColors();
    bool dragging() const { return dragging_; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

private:
    QPoint toClient(QPointF viewportPos) const;
    void press(QMouseEvent* e);
    void fitColumn();
    TListView& view_;
    FormContext& ctx_;
    ListItemsModel model_;
    WidestCaption widest_;
    bool syncing_ = false;
    bool leftDown_ = false;
    bool dragging_ = false;
    bool skipClick_ = false;
    bool fitPending_ = false;
    QPoint pressAt_;
};

class ListViewPeer : public ControlPeer {
public:
    ListViewPeer(TListView& view, FormContext& ctx, QWidget* parent);
    bool ownContextMenu() const override { return true; }

protected:
    void apply(Prop what) override;

private:
    ListViewWidget* list() const { return static_cast<ListViewWidget*>(widget_.data()); }
};

} // namespace zelk::qt
