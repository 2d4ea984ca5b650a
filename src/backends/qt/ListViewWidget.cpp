/*
 * Shows a toolkit list view in a Qt tree view and carries input back to it. Mouse, keyboard and
 * drop events become User calls made through ctx_.dispatch, after which showSelection() copies the
 * control's own index back into Qt. Changes made by the toolkit arrive the other way, through
 * ListViewPeer::apply and the show methods. syncing_ is set while this code changes the rows or
 * the selection itself, so that the resulting Qt signals are not taken for the user's moves.
 */
#include "backends/qt/ListViewWidget.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <vector>

#include "backends/qt/DroppedFiles.h"
#include "backends/qt/FormContext.h"
#include "backends/qt/Input.h"
#include "backends/qt/QtColors.h"
#include "backends/qt/Style.h"
#include "toolkit/ListView.h"

namespace zelk::qt {
namespace {

// Room around a caption when the column fits the widest one.
constexpr int kCaptionPadding = 12;

} // namespace

ListViewWidget::ListViewWidget(TListView& view, FormContext& ctx, QWidget* parent)
    : QTreeView(parent), view_(view), ctx_(ctx), model_(view.Items) {
    // Comes before the connect below, because setModel gives the view a new selection model and
    // the signal must be taken from that one.
    setModel(&model_);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(false);
    // Big lists lay out without asking every row for its height.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    // A stretched last section would override the widths that showColumn() and fitColumn() set, as
    // the only column is also the last.
    header()->setStretchLastSection(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);

    // Keyboard moves (and type-ahead) are Qt's; the toolkit hears of them here.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Without this check, a selection copied from the control would be reported back to it as
        // a choice of the user.
        if (syncing_) return;
        const auto rows = selectionModel()->selectedRows();
        const int row = rows.isEmpty() ? -1 : rows.front().row();
        ctx_.dispatch([&] { view_.UserSelect(row); });
        // Copies the index back, so the view shows whatever the control settled on, even if that
        // is not the row Qt moved to.
        showSelection();
    });
}

QPoint ListViewWidget::toClient(QPointF viewportPos) const {
    // Qt gives mouse positions relative to the viewport, which starts below a visible header. With
    // a header 20 pixels high, y 5 in the viewport is y 25 for the control.
    return viewport()->mapTo(this, viewportPos.toPoint());
}

int ListViewWidget::rowAt(QPoint client) const {
    const QPoint at = viewport()->mapFrom(this, client);
    // A point on the header lies inside the widget but outside the viewport, so it belongs to no
    // row.
    if (!viewport()->rect().contains(at)) return -1;
    // Whole rows count, also right of the caption.
    const QModelIndex index = indexAt(QPoint(header()->sectionViewportPosition(0) + 1, at.y()));
    return index.isValid() ? index.row() : -1;
}

void ListViewWidget::showItems() {
    syncing_ = true;
    // Qt can move the selection while rows go away, hence the guard around this call. The change
    // is used as the model returns it, possibly turned into a reset, so that widest_ follows the
    // same change as the view.
    const TListChange shown = model_.follow(view_.Items.LastChange());
    syncing_ = false;
    widest_.follow(shown);
    // Qt may have moved the selection off removed rows; appends leave it be.
    if (shown.kind != TListChange::Kind::Inserted) showSelection();
    // Makes up for a fit that showColumn() put off while the items were being updated.
    if (fitPending_) fitColumn();
}

void ListViewWidget::showSelection() {
    syncing_ = true;
    // An index of -1, or one past the rows the model has announced so far, clears the selection.
    const int index = view_.ItemIndex();
    // Only the selection: the focus mark and the scroll position stay.
    if (index >= 0 && index < model_.rowCount())
        selectionModel()->select(model_.index(index),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        selectionModel()->clearSelection();
    syncing_ = false;
}

void ListViewWidget::showColumn() {
    setHeaderHidden(!view_.ShowColumnHeaders);
    model_.setCaption(q(view_.ColumnCaption));
    const int w = view_.ColumnWidth();
    if (w == -1) {
        // Fit once the rows are there.
        fitPending_ = true;
        if (!view_.Items.Updating()) fitColumn();
    } else {
        // A width of 150 is taken as it is, while 0 makes the column as wide as the viewport.
        setColumnWidth(0, w > 0 ? w : viewport()->width());
    }
}

void ListViewWidget::fitColumn() {
    fitPending_ = false;
    // If the widest caption takes 200 pixels, the column needs 212: a viewport of 180 gets 212,
    // one of 300 gets 300.
    const int widest = widest_.widest(view_.Items, model_.rowCount(), font());
    // A narrow column still highlights the whole visible row.
    setColumnWidth(0, std::max(widest + kCaptionPadding, viewport()->width()));
}

void ListViewWidget::showColors() {
    QPalette pal = palette();
    if (!isStyleColor(view_.Color())) pal.setColor(QPalette::Base, toQColor(view_.Color()));
    if (!isStyleColor(view_.Font().color))
        pal.setColor(QPalette::Text, toQColor(view_.Font().color));
    // The selection stays visible when the list has no focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, style::kAccent);
        pal.setColor(group, QPalette::HighlightedText, QColor(0x23, 0x1D, 0x19));
    }
    setPalette(pal);
}

// Shared by single and double clicks. The control hears of the press first, then its selection is
// shown, then Qt's current row is moved.
void ListViewWidget::press(QMouseEvent* e) {
    e->accept();
    setFocus(Qt::MouseFocusReason);
    auto button = toolkitButton(e->button());
    // A button the toolkit has no counterpart for still gives the list the focus, but goes no
    // further.
    if (!button) return;
    const QPoint at = toClient(e->position());
    const QPoint global = e->globalPosition().toPoint();
    ctx_.lastPressGlobal = global;
    ctx_.hasLastPress = true;
    if (*button == TMouseButton::Left) {
        leftDown_ = true;
        // A press is not yet a drag; mouseMoveEvent() decides that once the pointer has gone far
        // enough.
        dragging_ = false;
        pressAt_ = at;
    }
    const TShiftState shift = shiftState(e->modifiers());
    ctx_.dispatch([&] { view_.UserMouseDown(*button, shift, at.x(), at.y()); });
    showSelection();
    // Keyboard moves go on from the row pressed.
    const int row = rowAt(at);
    if (row >= 0) {
        syncing_ = true;
        // NoUpdate moves the current row only, so the selection stays as the control left it.
        selectionModel()->setCurrentIndex(model_.index(row), QItemSelectionModel::NoUpdate);
        syncing_ = false;
    }
    // Comes last, so the control has already handled the press when the menu opens.
    if (*button == TMouseButton::Right) ctx_.dispatch([&] { openContextMenu(view_, global); });
}

void ListViewWidget::mousePressEvent(QMouseEvent* e) {
    press(e);
}

void ListViewWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends this event in place of the second press, so the press handling has to run here too,
    // or the control would miss a button going down.
    press(e);
    if (e->button() != Qt::LeftButton) return;
    // The release after a double click is no click of its own.
    skipClick_ = true;
    ctx_.dispatch([&] { view_.UserDblClick(); });
}

void ListViewWidget::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    if (!leftDown_) return;
    const QPoint at = toClient(e->position());
    if (!dragging_) {
        // The distance is the sum of both axes. If Qt's threshold is 10, a move by 4 and 5 gives 9
        // and is no drag yet, while 6 and 5 give 11 and start one. A drag also needs a row under
        // the point pressed.
        if ((at - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
        if (rowAt(pressAt_) < 0) return;
        dragging_ = true;
    }
    ctx_.dispatch([&] { view_.UserDragMove(at.x(), at.y()); });
    // Repaints so that drawRow() moves the outline to the new drop target.
    viewport()->update();
}

void ListViewWidget::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    auto button = toolkitButton(e->button());
    if (!button) return;
    const QPoint at = toClient(e->position());
    const TShiftState shift = shiftState(e->modifiers());
    ctx_.dispatch([&] { view_.UserMouseUp(*button, shift, at.x(), at.y()); });
    if (*button != TMouseButton::Left) return;
    const bool dropped = dragging_;
    const bool skip = skipClick_;
    // Cleared before the drop or click goes out, so handlers find no drag in progress and the
    // repaint below leaves the outline away. The copies above keep what this release still needs.
    leftDown_ = dragging_ = skipClick_ = false;
    if (dropped) {
        viewport()->update();
        // A drop outside the list is no drop on it.
        if (viewport()->rect().contains(e->position().toPoint()))
            ctx_.dispatch([&] { view_.UserDrop(at.x(), at.y()); });
        // A release that ends a drag is never also a click.
        return;
    }
    if (!skip && rect().contains(at)) ctx_.dispatch([&] { view_.UserClick(); });
}

void ListViewWidget::dragEnterEvent(QDragEnterEvent* e) {
    if (!droppedFiles(e->mimeData()).empty())
        e->acceptProposedAction();
    else
        e->ignore();
}

// Qt asks again as the pointer moves, and the item view's own answer would depend on the model
// accepting drops, so the test from dragEnterEvent() is repeated.
void ListViewWidget::dragMoveEvent(QDragMoveEvent* e) {
    if (!droppedFiles(e->mimeData()).empty())
        e->acceptProposedAction();
    else
        e->ignore();
}

void ListViewWidget::dropEvent(QDropEvent* e) {
    auto paths = droppedFiles(e->mimeData());
    if (paths.empty()) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    ctx_.dispatch([&] { view_.UserDropFiles(paths); });
}

void ListViewWidget::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // The row is drawn first so that the outline lies on top of it.
    QTreeView::drawRow(painter, option, index);
    if (dragging_ && index.row() == view_.DropTarget()) {
        painter->save();
        painter->setPen(QPen(style::kAccent, 1, Qt::DashLine));
        // A one-pixel pen draws the right and bottom edges just outside the rectangle. Taking one
        // pixel off keeps a 100 by 20 outline within its own row.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

ListViewPeer::ListViewPeer(TListView& view, FormContext& ctx, QWidget* parent)
    : ControlPeer(view, ctx, new ListViewWidget(view, ctx, parent)) {
    QPointer<ListViewWidget> w = list();
    // The hook is stored in the control and may be called after the widget is gone; the QPointer
    // is null by then and the answer is -1, no row.
    view.ItemAtHook = [w](int x, int y) { return w ? w->rowAt(QPoint(x, y)) : -1; };
}

void ListViewPeer::apply(Prop what) {
    ListViewWidget& w = *list();
    switch (what) {
    case Prop::Items:
        w.showItems();
        break;
    case Prop::ItemIndex:
        w.showSelection();
        break;
    case Prop::Style:
    // A new size matters to the column too, since a filling or fitted column takes its width from
    // the viewport.
    case Prop::Bounds:
        w.showColumn();
        break;
    case Prop::Color:
    // The text colour is part of the control's font, so a font change goes through the palette as
    // well.
    case Prop::Font:
        w.showColors();
        break;
    case Prop::Focus:
        w.setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
}

} // namespace zelk::qt
