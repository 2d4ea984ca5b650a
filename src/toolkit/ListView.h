#pragma once
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Control.h"

namespace zelk {

class TListView;

class TListItem {
public:
    std::string Caption;
    std::vector<std::string> SubItems;
    int Index() const { return index_; }

private:
    friend class TListItems;
    int index_ = 0;
};

// What the last Prop::Items notice of a list view changed, so that its peer
// can follow without rereading every item. Items are only ever appended, so
// an insert always starts at the old count.
struct TListChange {
    enum class Kind {
        Reset,    // anything may have changed
        Inserted, // rows first .. first+count-1 are new
        Removed,  // rows first .. first+count-1 of the old list are gone
        Changed,  // captions of rows first .. first+count-1 changed
    };
    Kind kind = Kind::Reset;
    int first = 0;
    int count = 0;
};

// The items of a list view. Changes redraw the view unless an update is open;
// the changes of an update reach the view as one insert when they were only
// appends, else as one reset.
class TListItems {
public:
    explicit TListItems(TListView& view) : view_(view) {}
    int Count() const { return static_cast<int>(items_.size()); }
    TListItem& Item(int i) { return *items_[checked(i)]; }
    const TListItem& Item(int i) const { return *items_[checked(i)]; }
    TListItem& operator[](int i) { return Item(i); }
    // Appends an item with that caption; the caller fills its SubItems.
    TListItem& Add(std::string caption);
    void Delete(int i);
    void Clear();
    // Tells the view that an item's caption or sub-items changed.
    void Changed();
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updates_ > 0; }
    // The change the last Prop::Items notice told of.
    const TListChange& LastChange() const { return last_; }

private:
    // The index as a position; out of bounds, the toolkit's own error.
    std::size_t checked(int i) const;
    void note(TListChange change);
    void renumber();
    TListView& view_;
    std::vector<std::unique_ptr<TListItem>> items_;
    int updates_ = 0;
    bool dirty_ = false;
    TListChange pending_;
    TListChange last_;
};

using TDragOverEvent = std::function<void(int x, int y, bool& accept)>;
using TDragDropEvent = std::function<void(int x, int y)>;

// A one-column report list. At most one item is selected; selecting in code
// raises no click.
class TListView : public TControl {
public:
    void accept(ControlVisitor& v) override { v.visit(*this); }
    TListView(TComponent* owner, std::string name, TControl* parent);
    TListItems Items{*this};

    int ItemIndex() const { return index_; }
    // -1 clears the selection; an index outside the list is refused.
    void SetItemIndex(int v);
    TListItem* Selected() { return index_ >= 0 ? &Items.Item(index_) : nullptr; }
    void SetFocus() { notify(Prop::Focus); }

    int ColumnWidth() const { return columnWidth_; }
    // -1 fits the column to the widest caption.
    void SetColumnWidth(int w);
    std::string ColumnCaption;
    bool ShowColumnHeaders = false;

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TDropFilesEvent OnDropFiles;
    // After the selection or the number of items changed, in code or by the user (in an
    // update too, at once).
    TNotifyEvent OnRowsChange;

    // Item at a point of the list (client pixels), or -1. The peer answers;
    // headless lists use a fixed row height.
    std::function<int(int x, int y)> ItemAtHook;
    int ItemAt(int x, int y) const;
    static constexpr int kHeadlessRowHeight = 17;

    // User input: a press selects the item under the pointer (also the right
    // button, so context commands act on it), then OnMouseDown runs.
    void UserMouseDown(TMouseButton b, TShiftState s, int x, int y) override;
    // Returns false when a handler swallowed the key.
    bool UserKeyDown(int key, TShiftState s);
    void UserKeyUp(int key, TShiftState s);
    bool ReadsKeys() const override { return true; }
    bool UserFocusKey(int key, TShiftState s, bool down) override;
    // Keyboard navigation of the list itself (after UserKeyDown let it through).
    void UserSelect(int index);
    // An internal drag moved over (x, y): the item there becomes the drop
    // target; over the empty part the last item passed over stays the target.
    void UserDragMove(int x, int y);
    // An internal drag ended over (x, y).
    void UserDrop(int x, int y);
    int DropTarget() const { return dropTarget_; }
    void UserDropFiles(const std::vector<std::string>& paths);

private:
    friend class TListItems;
    void itemsChanged();
    void rowsChanged();
    int index_ = -1;
    int columnWidth_ = 0;
    int dropTarget_ = -1;
};

} // namespace zelk
