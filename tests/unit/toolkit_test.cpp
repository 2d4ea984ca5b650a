/*
 * Exercises the toolkit's controls, menus, list view, timer, forms and error box without a window,
 * over a FakePlatform made new for each test. A test makes its controls on the fixture's form,
 * hangs counting lambdas on their events and then acts either as code (Click, SetItemIndex) or as
 * the user (UserClick, UserSelect), because the two paths may run different handlers. Time passes
 * for timers through fake.loop.advance, and exceptions that reach the application end up as texts
 * in fake.dialogs.messages, where the tests read them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/FakePlatform.h"
#include "toolkit/Application.h"
#include "toolkit/Choices.h"
#include "toolkit/DateTime.h"
#include "toolkit/IniFile.h"
#include "toolkit/ListView.h"
#include "toolkit/Menu.h"
#include "toolkit/StdControls.h"
#include "toolkit/StringList.h"
#include "toolkit/Timer.h"

namespace zelk::test {

namespace {

struct TestForm : TForm {
    explicit TestForm(Application& app) : TForm(app, "TestForm") {}
};

class ToolkitTest : public ::testing::Test {
protected:
    // The body runs after the member initialisers, so CreateForm replaces the null in form. This
    // is the first form created, which makes it the main one, whose closing ends the program.
    ToolkitTest() { app.CreateForm(form); }
    // Declared before app, because app is built on fake.platform and must be destroyed before it.
    FakePlatform fake;
    Application app{fake.platform};
    TestForm* form = nullptr;
};

} // namespace

TEST_F(ToolkitTest, ClickInCodeRunsEvenWhenDisabledButUserClickDoesNot) {
    auto& button = form->make<TPictureButton>("B", form);
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    button.SetEnabled(false);
    button.UserClick();
    EXPECT_EQ(clicks, 0);
    // Still disabled, yet the count goes to 1: the enabled state guards the user's path, not a
    // call from code.
    button.Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ToolkitTest, MenuItemClickRunsOnlyWhileEnabled) {
    auto& menu = form->make<TPopupMenu>("M");
    auto& item = menu.Add("I", "Item", 3);
    int clicks = 0;
    item.OnClick = [&] { ++clicks; };
    // A menu item has one Click for both paths, so unlike the button it checks the enabled state
    // itself. Of the two clicks here only the first counts.
    item.Click();
    item.SetEnabled(false);
    item.Click();
    EXPECT_EQ(clicks, 1);
    item.SetCaption("-");
    EXPECT_TRUE(item.IsSeparator());
    // Turning the item into a separator changes its kind, not the menu's length.
    EXPECT_EQ(menu.Items().size(), 1u);
}

TEST_F(ToolkitTest, CheckBoxRunsItsHandlerOnlyOnAChange) {
    auto& box = form->make<TCheckBox>("C", form);
    int clicks = 0;
    box.OnClick = [&] { ++clicks; };
    // A new box is unchecked, so this changes nothing. The next line makes the count 1, the repeat
    // adds none, and the user's click toggles the box back to unchecked for 2.
    box.SetChecked(false);
    box.SetChecked(true);
    box.SetChecked(true);
    box.UserClick();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(box.Checked());
}

TEST_F(ToolkitTest, RadioGroupClampsItsIndexAndRunsOnChange) {
    auto& group = form->make<TRadioGroup>("R", form);
    group.SetItems({"a", "b", "c"});
    int clicks = 0;
    group.OnClick = [&] { ++clicks; };
    struct Case {
        // The rows run in order on one group and build on each other: clicks is the running total,
        // not the count for that row. Setting 7 with three items lands on 2 and counts, setting 2
        // next is no change, and -5 lands on -1, which means no choice.
        int set, expect, clicks;
    } cases[] = {{-1, -1, 0}, {1, 1, 1}, {7, 2, 2}, {2, 2, 2}, {-5, -1, 3}};
    for (auto c : cases) {
        group.SetItemIndex(c.set);
        EXPECT_EQ(group.ItemIndex(), c.expect) << c.set;
        EXPECT_EQ(clicks, c.clicks) << c.set;
    }
}

TEST_F(ToolkitTest, DropDownRunsNoHandlerFromCodeButOneForAUserChoice) {
    auto& list = form->make<TComboBox>("L", form);
    list.SetItems({"5%", "10%", "25%"});
    int changes = 0;
    list.OnChange = [&] { ++changes; };
    // Unlike the radio group and the check box, a change made by code stays silent here, so a
    // program can fill in the list without setting off its own handler.
    list.SetItemIndex(1);
    EXPECT_EQ(changes, 0);
    list.UserSelect(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list.Text(), "25%");
}

TEST_F(ToolkitTest, GaugeClampsAndReportsOnlyRealChanges) {
    auto& bar = form->make<TGauge>("G", form);
    bar.SetMaxValue(1000);
    int changes = 0;
    bar.OnChange = [&] { ++changes; };
    // 5000 is cut to 1000, the first change. 2000 is cut to the same 1000 and reports nothing, and
    // -3 becomes 0, the second change.
    bar.SetProgress(5000);
    EXPECT_EQ(bar.Progress(), 1000);
    bar.SetProgress(2000); // clamps to the same value
    bar.SetProgress(-3);
    EXPECT_EQ(bar.Progress(), 0);
    EXPECT_EQ(changes, 2);
    bar.SetMaxValue(100);
    bar.SetProgress(100);
    bar.SetMaxValue(50); // lowering the range clamps the value
    EXPECT_EQ(bar.Progress(), 50);
}

TEST_F(ToolkitTest, ListViewSelectionAndItems) {
    auto& list = form->make<TListView>("V", form);
    int clicks = 0;
    list.OnClick = [&] { ++clicks; };
    for (const char* c : {"a", "b", "c"})
        list.Items.Add(c).SubItems.push_back(std::string("/") + c);
    list.SetItemIndex(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(list.Selected()->SubItems[0], "/c");
    // One past the last row throws instead of being clamped as in the radio group. The selection
    // stays on row 2, which the deletion below relies on.
    EXPECT_THROW(list.SetItemIndex(3), std::out_of_range);
    // The selection follows its item, not its number: "c" was row 2 and is row 1 once "a" is gone.
    // Deleting the selected item itself then leaves -1.
    list.Items.Delete(0);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(list.Items[1].Index(), 1);
    list.Items.Delete(1);
    EXPECT_EQ(list.ItemIndex(), -1);
    // A right press selects the item under the pointer before the handler runs.
    int seen = -2;
    list.OnMouseDown = [&](TMouseButton, TShiftState, int, int) { seen = list.ItemIndex(); };
    // Row height times 0 plus 3 is a point three pixels into the first row, where "b" is the one
    // item left. The starting -2 in seen is neither a row nor -1, so a handler that did not run
    // would show.
    list.UserMouseDown(TMouseButton::Right, 0, 5, TListView::kHeadlessRowHeight * 0 + 3);
    EXPECT_EQ(seen, 0);
    list.Items.Clear();
    EXPECT_EQ(list.ItemIndex(), -1);
}

TEST_F(ToolkitTest, TimerCountsFromEnablingAndReenablingDoesNothing) {
    auto& timer = form->make<TTimer>("T", app, 1000);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    fake.loop.advance(500);
    timer.SetEnabled(true);
    fake.loop.advance(900);
    // The interval runs from the enabling at 500 ms, so ticks fall at 1500, 2500 and 3500. If this
    // second call at 1400 restarted it, the count at 1500 would still be 0.
    timer.SetEnabled(true);
    fake.loop.advance(100);
    EXPECT_EQ(ticks, 1);
    fake.loop.advance(2000);
    EXPECT_EQ(ticks, 3);
    timer.SetEnabled(false);
    fake.loop.advance(5000);
    EXPECT_EQ(ticks, 3);
}

TEST_F(ToolkitTest, AnErrorInAHandlerIsShownWithTheTitleAndTheLoopGoesOn) {
    app.Title = "Zelk music";
    auto& timer = form->make<TTimer>("T", app, 100);
    int ticks = 0;
    timer.OnTimer = [&] {
        ++ticks;
        throw std::runtime_error("Устройство воспроизведения не открыто");
    };
    timer.SetEnabled(true);
    // Ticks fall at 100 and 200. The second proves that the exception from the first neither
    // stopped the timer nor left the loop.
    fake.loop.advance(200);
    EXPECT_EQ(ticks, 2);
    ASSERT_EQ(fake.dialogs.messages.size(), 2u);
    EXPECT_EQ(fake.dialogs.messages[0].text, "Устройство воспроизведения не открыто");
    EXPECT_EQ(fake.dialogs.messages[0].caption, "Zelk music");
}

// What the toolkit's own errors and the boundary put in the error box is Russian.
TEST_F(ToolkitTest, TheErrorBoxShowsTheToolkitsOwnErrorsInRussian) {
    TStringList strings;
    // The messages expected from this object concern the key name and the value, not the path.
    TIniFile ini(fake.hostFiles, "/nowhere/test.ini");
    auto& list = form->make<TListView>("V", form);
    list.Items.Add("один");
    // Paired by position with the texts in want below, so an entry added to one needs its
    // counterpart at the same place in the other.
    const std::function<void()> failures[] = {
        [&] { (void)strings[3]; },
        [&] { (void)list.Items[1]; },
        [&] { list.SetItemIndex(5); },
        [&] { ini.WriteString("Раздел", "=", "1"); },
        [&] { ini.WriteString("Раздел", "Ключ", "две\nстроки"); },
        [] { (void)DecodeDateTime(std::nan("")); },
        [] { throw 42; },
        [] { throw std::bad_alloc(); },
    };
    // Dispatch turns each exception into one box and returns, which lets the loop go on. The
    // thrown 42 is no std::exception and carries no text, so it gets the general message.
    for (const auto& fail : failures)
        app.Dispatch(fail);
    const std::vector<std::string> want = {
        "Индекс списка вне границ (3)",
        "Индекс списка вне границ (1)",
        "Индекс списка вне границ (5)",
        "Недопустимое имя ключа \"=\"",
        "Значение содержит перевод строки или нулевой символ",
        "Недопустимое значение даты и времени",
        "Неизвестная ошибка",
        "Недостаточно памяти",
    };
    // Must stop the test on a mismatch, since the loop below indexes messages up to the size of
    // want.
    ASSERT_EQ(fake.dialogs.messages.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(fake.dialogs.messages[i].text, want[i]);
}

TEST_F(ToolkitTest, FormCloseQueryCloseAndHideEvents) {
    std::vector<std::string> events;
    // The typed null gives auto a TestForm pointer, which CreateForm takes by reference and fills.
    // As the second form created, it can close without ending the program.
    auto* other = static_cast<TestForm*>(nullptr);
    app.CreateForm(other);
    int queries = 0;
    other->OnCloseQuery = [&](bool& ok) {
        events.push_back("query");
        // The first query yields 1 > 1, false, and the close is refused with the form still shown.
        // The second yields 2 > 1 and lets close and hide follow.
        ok = ++queries > 1;
    };
    other->OnClose = [&](TCloseAction&) { events.push_back("close"); };
    other->OnShow = [&] { events.push_back("show"); };
    other->OnHide = [&] { events.push_back("hide"); };
    other->Show();
    other->Close(); // refused
    other->Close();
    other->Hide(); // already hidden: no event
    EXPECT_EQ(events, (std::vector<std::string>{"show", "query", "query", "close", "hide"}));
    // Closing the main form ends the program.
    form->Close();
    EXPECT_TRUE(app.Terminated());
    EXPECT_TRUE(fake.loop.quitRequested());
}

TEST_F(ToolkitTest, KeyPreviewLetsTheFormSwallowKeys) {
    form->KeyPreview = true;
    form->OnKeyDown = [](int& key, TShiftState) {
        if (key == vk::Left) key = 0;
    };
    // UserKeyDown returns the key as the handler left it, and 0 means swallowed.
    EXPECT_EQ(form->UserKeyDown(vk::Left, 0), 0);
    EXPECT_EQ(form->UserKeyDown(vk::Up, 0), vk::Up);
}

} // namespace zelk::test

namespace zelk::test {
namespace {

// Counts the notices a control gives its peer.
struct NoticeCount : Peer {
    explicit NoticeCount(int& n) : count(n) {}
    void changed(Prop) override { ++count; }
    // A reference, so that the peers of several controls add to one total. The integer must
    // outlive them.
    int& count;
};

} // namespace

// Setting what a control already holds tells its peer nothing, so that no
// window repaints for a change that changes nothing.
TEST_F(ToolkitTest, SettingTheSameValueAgainGivesNoNotice) {
    auto& label = form->make<TLabel>("L", form);
    auto& gauge = form->make<TGauge>("G", form);
    int notices = 0;
    // Peers are attached after the controls are made, so notices from construction are not
    // counted.
    for (TControl* c : std::initializer_list<TControl*>{&label, &gauge, form})
        c->peer.set(std::make_unique<NoticeCount>(notices));
    const std::pair<const char*, std::function<void()>> again[] = {
        {"font", [&] { label.SetFont(label.Font()); }},
        {"cursor", [&] { label.SetCursor(label.Cursor()); }},
        {"alignment", [&] { label.SetAlignment(label.Alignment()); }},
        {"transparency", [&] { label.SetTransparent(label.Transparent()); }},
        {"caption", [&] { label.SetCaption(label.Caption()); }},
        {"minimum", [&] { gauge.SetMinValue(gauge.MinValue()); }},
        {"maximum", [&] { gauge.SetMaxValue(gauge.MaxValue()); }},
        {"value", [&] { gauge.SetProgress(gauge.Progress()); }},
        {"fore colour", [&] { gauge.SetForeColor(gauge.ForeColor()); }},
        {"back colour", [&] { gauge.SetBackColor(gauge.BackColor()); }},
        {"frameless", [&] { form->SetFrameless(form->Frameless()); }},
        {"region", [&] { form->SetRoundRegion(form->RegionCorner()); }},
    };
    for (const auto& [what, set] : again) {
        set();
        EXPECT_EQ(notices, 0) << what;
        // Reset for each entry, so that one failing setter is not blamed on the ones after it.
        notices = 0;
    }
    // A real change still tells.
    gauge.SetMaxValue(gauge.MaxValue() + 1);
    TFontStyle bold = label.Font();
    bold.bold = true;
    label.SetFont(bold);
    EXPECT_EQ(notices, 2);
    // The controls live in the fixture and outlast this function, while notices does not. Dropping
    // the peers keeps a later change from writing to a dead integer.
    for (TControl* c : std::initializer_list<TControl*>{&label, &gauge, form})
        c->peer.set(nullptr);
}

} // namespace zelk::test
