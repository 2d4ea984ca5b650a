#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "qt_test_platform.h"
#include "toolkit/ListView.h"

namespace {

using namespace zelk;
using qt::QtRenderer;

class ListForm : public TForm {
public:
    explicit ListForm(Application& app) : TForm(app, "ListForm") {
        SetBounds(100, 120, 290, 222);
        list = &make<TListView>("ListView1", this);
        list->SetBounds(6, 23, 278, 173);
        list->SetColumnWidth(278);
        for (const char* name : {"1. a.mp3", "2. b.mp3", "3. c.mp3"})
            list->Items.Add(name);
    }
    TListView* list;
};

// What the view's model told it, one line a signal.
class ModelLog {
public:
    explicit ModelLog(QAbstractItemModel* m) {
        QObject::connect(m, &QAbstractItemModel::rowsInserted, &ctx_,
                         [this](const QModelIndex&, int a, int b) { add("insert", a, b); });
        QObject::connect(m, &QAbstractItemModel::rowsRemoved, &ctx_,
                         [this](const QModelIndex&, int a, int b) { add("remove", a, b); });
        QObject::connect(m, &QAbstractItemModel::dataChanged, &ctx_,
                         [this](const QModelIndex& a, const QModelIndex& b) {
                             add("change", a.row(), b.row());
                         });
        QObject::connect(m, &QAbstractItemModel::modelReset, &ctx_,
                         [this] { lines.push_back("reset"); });
    }
    std::vector<std::string> take() { return std::exchange(lines, {}); }
    std::vector<std::string> lines;

private:
    void add(const char* what, int a, int b) {
        lines.push_back(std::string(what) + " " + std::to_string(a) + ".." + std::to_string(b));
    }
    QObject ctx_;
};

class QtListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.app.CreateForm(form);
        view = dynamic_cast<QTreeView*>(QtRenderer::widgetOf(*form->list));
        ASSERT_NE(view, nullptr);
        form->Show();
    }
    int rows() { return view->model()->rowCount(); }
    std::vector<std::string> captions() {
        std::vector<std::string> out;
        for (int i = 0; i < rows(); ++i)
            out.push_back(view->model()->index(i, 0).data().toString().toStdString());
        return out;
    }
    int selectedRow() {
        const auto sel = view->selectionModel()->selectedRows();
        return sel.isEmpty() ? -1 : sel.front().row();
    }
    int fitted() {
        form->list->SetColumnWidth(-1);
        return view->columnWidth(0);
    }
    // Every caption's shaped text fits the column beside the margins the
    // style draws it with.
    bool unclipped() {
        const int margin =
            view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QFontMetrics fm(view->font());
        for (int i = 0; i < rows(); ++i) {
            const QString text = view->model()->index(i, 0).data().toString();
            if (fm.horizontalAdvance(text) + 2 * margin > view->columnWidth(0)) return false;
        }
        return true;
    }

    test::QtHarness h;
    ListForm* form = nullptr;
    QTreeView* view = nullptr;
};

TEST_F(QtListViewTest, RowsFollowAppendsRemovalsAndClear) {
    EXPECT_TRUE(view->isHeaderHidden());
    EXPECT_TRUE(view->uniformRowHeights());
    ModelLog log(view->model());
    auto& items = form->list->Items;

    items.Add("4. d.mp3");
    // A bulk add reaches the view as one insert when the update ends.
    items.BeginUpdate();
    for (const char* name : {"5. e.mp3", "6. f.mp3", "7. g.mp3"})
        items.Add(name);
    EXPECT_EQ(rows(), 4);
    items.EndUpdate();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"insert 3..3", "insert 4..6"}));
    EXPECT_EQ(rows(), 7);
    EXPECT_EQ(captions().back(), "7. g.mp3");
    // The toolkit finds the appended rows where the view draws them.
    const QPoint at =
        view->viewport()->mapTo(view, view->visualRect(view->model()->index(5, 0)).center());
    EXPECT_EQ(form->list->ItemAt(at.x(), at.y()), 5);

    form->list->SetItemIndex(3);
    items.Delete(1);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"remove 1..1"}));
    EXPECT_EQ(captions(), (std::vector<std::string>{"1. a.mp3", "3. c.mp3", "4. d.mp3", "5. e.mp3",
                                                    "6. f.mp3", "7. g.mp3"}));
    EXPECT_EQ(selectedRow(), 2); // the same item, one up
    // Removing the selected row selects nothing, whatever Qt would pick.
    items.Delete(2);
    EXPECT_EQ(form->list->ItemIndex(), -1);
    EXPECT_EQ(selectedRow(), -1);

    items.Clear();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(selectedRow(), -1);
    items.Add("1. z.mp3");
    EXPECT_EQ(captions(), (std::vector<std::string>{"1. z.mp3"}));
}

TEST_F(QtListViewTest, AnUpdateOfOtherChangesKeepsRowsFocusMarkAndSelection) {
    auto& items = form->list->Items;
    form->list->SetItemIndex(2);
    view->selectionModel()->setCurrentIndex(view->model()->index(2, 0),
                                            QItemSelectionModel::NoUpdate);
    ModelLog log(view->model());
    // A swap through a temporary last item, as the play list moves tracks.
    items.BeginUpdate();
    TListItem& t = items.Add("");
    t.Caption = items[0].Caption;
    items[0].Caption = items[2].Caption;
    items[2].Caption = t.Caption;
    items.Delete(items.Count() - 1);
    items.Changed();
    items.EndUpdate();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"change 0..2"}));
    EXPECT_EQ(captions(), (std::vector<std::string>{"3. c.mp3", "2. b.mp3", "1. a.mp3"}));
    EXPECT_EQ(view->currentIndex().row(), 2);
    EXPECT_EQ(selectedRow(), 2);

    // Fewer rows after the update: the tail goes, the rest is redrawn.
    items.BeginUpdate();
    items.Delete(0);
    items.Delete(0);
    items.Add("9. n.mp3");
    items.EndUpdate();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"remove 2..2", "change 0..1"}));
    EXPECT_EQ(captions(), (std::vector<std::string>{"1. a.mp3", "9. n.mp3"}));
    EXPECT_EQ(selectedRow(), 0);
}

TEST_F(QtListViewTest, FitFollowsTheWidestCaptionAsItComesAndGoes) {
    // What no font changes: nothing clipped, the column grows and shrinks with
    // the widest caption, short captions take the viewport's width. The exact
    // bookkeeping is checked on exact widths (qt_widest_caption_test).
    auto& items = form->list->Items;
    const int viewportWidth = view->viewport()->width();
    EXPECT_EQ(fitted(), viewportWidth);

    const std::string latin = "4. Some Artist - A Rather Long Track Title, Live at the Hall.mp3";
    const std::string longer = latin + " (Remastered, Deluxe Edition)";
    const std::string cjk =
        "6. 非常に長い曲のタイトルです、本当にとても長い曲名です、まだ続きます。.mp3";
    items.Add(latin);
    const int latinFit = fitted();
    EXPECT_TRUE(unclipped());
    EXPECT_GT(latinFit, viewportWidth);

    items.Add(longer);
    const int longerFit = fitted();
    EXPECT_TRUE(unclipped());
    EXPECT_GT(longerFit, latinFit);
    items.Add(cjk);
    EXPECT_TRUE(unclipped());

    // Losing the widest caption shrinks the column; losing a narrower one keeps it.
    items.Delete(items.Count() - 1);
    EXPECT_EQ(fitted(), longerFit);
    items.Delete(items.Count() - 1);
    EXPECT_EQ(fitted(), latinFit);
    items.Delete(0);
    EXPECT_EQ(fitted(), latinFit);

    // Changed captions are measured again.
    for (int i = 0; i < items.Count(); ++i)
        items[i].Caption = std::to_string(i + 1) + ".";
    items.Changed();
    EXPECT_EQ(fitted(), viewportWidth);

    // Fitting inside an update waits for its end.
    items.BeginUpdate();
    items.Add(latin);
    form->list->SetColumnWidth(-1);
    EXPECT_EQ(view->columnWidth(0), viewportWidth);
    items.EndUpdate();
    EXPECT_EQ(view->columnWidth(0), latinFit);

    // Another font: every caption is measured again.
    TFontStyle big = form->list->Font();
    big.height = -30;
    form->list->SetFont(big);
    EXPECT_GT(fitted(), latinFit);
    EXPECT_TRUE(unclipped());
}

} // namespace
