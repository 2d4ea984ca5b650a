/*
 * Checks what a list view tells its peer when its items change. The fixture puts a logging peer on
 * a real list, and each notification becomes a short text of kind, first index and count. Outside
 * an update the changes are told one by one; between BeginUpdate and EndUpdate they are gathered
 * and told once. Tests edit the items and then take the log, which empties it for the next check.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/FakePlatform.h"
#include "toolkit/Application.h"
#include "toolkit/ListView.h"

namespace zelk::test {

namespace {

struct TestForm : TForm {
    explicit TestForm(Application& app) : TForm(app, "TestForm") {}
};

// Writes down each item change the list tells its peer of.
class ChangeLog : public Peer {
public:
    ChangeLog(const TListItems& items, std::vector<std::string>& out) : items_(items), out_(out) {}
    // The notification carries just the property, so the details are fetched from LastChange at
    // once, before another change can replace them. The table of names is indexed by the kind and
    // has to stay in the order of that enum.
    void changed(Prop what) override {
        if (what != Prop::Items) return;
        static const char* const kinds[] = {"reset", "insert", "remove", "change"};
        const TListChange& c = items_.LastChange();
        out_.push_back(std::string(kinds[static_cast<int>(c.kind)]) + " " +
                       std::to_string(c.first) + "+" + std::to_string(c.count));
    }

private:
    const TListItems& items_;
    std::vector<std::string>& out_;
};

class ListViewChangesTest : public ::testing::Test {
protected:
    ListViewChangesTest() {
        // CreateForm fills in the form pointer, which the next line needs for making the list.
        app.CreateForm(form);
        list = &form->make<TListView>("V", form);
        list->peer.set(std::make_unique<ChangeLog>(list->Items, log));
    }
    std::vector<std::string> take() { return std::exchange(log, {}); }
    FakePlatform fake;
    Application app{fake.platform};
    TestForm* form = nullptr;
    TListView* list = nullptr;
    std::vector<std::string> log;
};

} // namespace

TEST_F(ListViewChangesTest, EachChangeOutsideAnUpdateIsToldAsItHappens) {
    auto& items = list->Items;
    for (const char* c : {"a", "b", "c", "d"})
        items.Add(c);
    items.Delete(1);
    // Setting a caption tells nothing by itself; Changed reports it, and for all three remaining
    // items: "change 0+3".
    items[0].Caption = "z";
    items.Changed();
    items.Clear();
    EXPECT_EQ(take(),
              (std::vector<std::string>{"insert 0+1", "insert 1+1", "insert 2+1", "insert 3+1",
                                        "remove 1+1", "change 0+3", "remove 0+3"}));
}

TEST_F(ListViewChangesTest, AnUpdateIsToldOnceAtItsEnd) {
    auto& items = list->Items;
    items.Add("a");
    take();
    struct Case {
        const char* name;
        std::function<void(TListItems&)> edit;
        std::vector<std::string> told;
    };
    // The cases share one list and run in this order, so each count builds on the case before: 1
    // item grows to 4, stays, drops to 3, grows to 4 and ends as 1. Appends alone are told as one
    // insert; with anything else among them the whole list is told as a reset.
    const std::vector<Case> cases = {
        {"appends only",
         [](TListItems& i) {
             i.Add("b");
             i.BeginUpdate(); // nested
             i.Add("c");
             i.EndUpdate();
             i.Add("d");
         },
         {"insert 1+3"}},
        {"nothing", [](TListItems&) {}, {}},
        {"a removal", [](TListItems& i) { i.Delete(0); }, {"reset 0+3"}},
        {"appends after a change",
         [](TListItems& i) {
             i.Changed();
             i.Add("e");
         },
         {"reset 0+4"}},
        {"a clear and appends",
         [](TListItems& i) {
             i.Clear();
             i.Add("f");
         },
         {"reset 0+1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        items.BeginUpdate();
        c.edit(items);
        // Nothing may be told while the update is open, also not by the nested EndUpdate in the
        // first case.
        EXPECT_TRUE(take().empty());
        items.EndUpdate();
        EXPECT_EQ(take(), c.told);
    }
    // A stray end is ignored.
    items.EndUpdate();
    items.Add("g");
    EXPECT_EQ(take(), (std::vector<std::string>{"insert 1+1"}));
}

} // namespace zelk::test
