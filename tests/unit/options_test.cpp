/*
 * Exercises the options dialog through simulated user input and checks its effect on the main
 * window, the playlist and the fake desktop. Most tests start the player with default settings;
 * others write an ini file first or destroy the forms and start again to see what was stored. The
 * form globals are filled by starting the player, so no control may be touched before that.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "playlist/Unit2.h"
#include "support/FakeShellIntegration.h"
#include "support/PlayerFixture.h"

namespace zelk::test {

class OptionsTest : public PlayerFixture {
protected:
    // The ini file has to exist before the start, because the settings are read while the player
    // comes up.
    void startWith(const std::string& ini) {
        writeFile(iniPath(), ini);
        start();
    }
    // Takes addresses inside the live forms, so it is valid only after a start and the result must
    // not be kept over a restart.
    std::vector<TControl*> hintControls() const {
        return {&Plor->BPlay,     &Plor->BPause,   &Plor->BNext,    &Plor->BBack, &Plor->BStop,
                &Plor->BPlayList, &Plor->BOptions, &Plor->BExit,    &Plor->BHide, &Plor->BHelp,
                &Plor->SoundPos,  &Plor->Ring,     &PlayList->BExit};
    }
};

TEST_F(OptionsTest, DialogDesign) {
    start();
    auto& o = *Options;
    EXPECT_EQ(o.Caption(), "Настройки");
    EXPECT_EQ(o.Width(), 398);
    EXPECT_EQ(o.Height(), 355);
    EXPECT_EQ(o.FormStyle(), TFormStyle::StayOnTop);
    EXPECT_TRUE(o.CenterOnShow);
    EXPECT_FALSE(o.Frameless());

    std::vector<std::string> pages;
    // Captions are gathered in page order, so a moved page fails the comparison just as a renamed
    // one does.
    for (auto* p : o.PageControl1.Pages())
        pages.push_back(p->Caption());
    EXPECT_EQ(pages, (std::vector<std::string>{"Общие", "События", "Внешний вид", "Управление",
                                               "Клавиатура"}));
    EXPECT_EQ(o.PageControl1.ActivePageIndex(), 0);
    std::vector<std::string> keyPages;
    for (auto* p : o.PageControl2.Pages())
        keyPages.push_back(p->Caption());
    EXPECT_EQ(keyPages, (std::vector<std::string>{"Общие", "Глобальные"}));

    EXPECT_EQ(o.Off.Items().size(), 6u);
    EXPECT_EQ(o.Off.Items()[4], "Выключить компьютер");
    EXPECT_EQ(o.TrayClick.Items().size(), 8u);
    EXPECT_EQ(o.TrayClick.Items()[2], "Воспроизвести\\Приостановить");
    EXPECT_EQ(o.SoundValueEdit.Items(), (std::vector<std::string>{"5%", "10%", "25%"}));
    EXPECT_EQ(o.ScrollKey.Items(), (std::vector<std::string>{"Громкость", "Перемотка"}));
    EXPECT_EQ(o.TrackPosStart.Caption(), "Сохранять последнею позичию трека");
    EXPECT_EQ(o.Rewind.Increment(), 1);
    EXPECT_TRUE(o.Panel2.Font().bold);
    EXPECT_FALSE(o.CornerCh1.Visible());
    EXPECT_FALSE(o.SoundValue.Visible());
    EXPECT_EQ(o.SoundValue.MaxValue(), 65350);
    // Name boxes are shown read-only, code fields not at all.
    EXPECT_TRUE(o.Edit13.Visible());
    EXPECT_TRUE(o.Edit13.ReadOnly());
    EXPECT_FALSE(o.KeyOptions.Visible());
    EXPECT_EQ(o.Edit26.Parent(), &o.TabGlobalKeys);
    EXPECT_EQ(o.globalUse.Parent(), &o.TabGlobalKeys);
    EXPECT_EQ(o.Edit20.Parent(), &o.TabWindowKeys);
}

TEST_F(OptionsTest, ClockShowsTheLongTimeEverySecond) {
    start();
    // One second lets the timer tick once. The pattern checks only the shape, with one or two hour
    // digits, so the test does not depend on the time of day.
    fake.loop.advance(1000);
    EXPECT_TRUE(std::regex_match(Options->Panel2.Caption(), std::regex(R"(\d{1,2}:\d\d:\d\d)")))
        << Options->Panel2.Caption();
    EXPECT_TRUE(Options->Timer1.Enabled());
    EXPECT_EQ(Options->Timer1.Interval(), 1000);
}

TEST_F(OptionsTest, LoadPLAndTrackNumEnablingRules) {
    start();
    auto& o = *Options;
    o.LoadPL.UserClick();
    EXPECT_TRUE(Plor->Loadd.Checked());
    EXPECT_TRUE(o.AutoPlay.Enabled());
    EXPECT_TRUE(o.TrackNum.Enabled());
    EXPECT_FALSE(o.TrackPosStart.Enabled());
    // AutoPlay, TrackNum and TrackPosStart all get ticked here, so the later check that switching
    // LoadPL off clears them has something to clear.
    o.AutoPlay.UserClick();
    o.TrackNum.UserClick();
    EXPECT_TRUE(o.TrackPosStart.Enabled());
    EXPECT_FALSE(o.TrackPosStart.Checked());
    o.TrackPosStart.UserClick();

    o.LoadPL.UserClick();
    EXPECT_FALSE(Plor->Loadd.Checked());
    for (TCheckBox* c : {&o.AutoPlay, &o.TrackNum, &o.TrackPosStart}) {
        EXPECT_FALSE(c->Checked()) << c->Name();
        EXPECT_FALSE(c->Enabled()) << c->Name();
    }

    // Switching LoadPL back on enables the two direct dependents but does not bring back their
    // ticks. TrackPosStart stays disabled because it hangs on TrackNum, which is now unticked.
    o.LoadPL.UserClick();
    EXPECT_TRUE(o.AutoPlay.Enabled());
    EXPECT_TRUE(o.TrackNum.Enabled());
    EXPECT_FALSE(o.AutoPlay.Checked());
    EXPECT_FALSE(o.TrackNum.Checked());
    EXPECT_FALSE(o.TrackPosStart.Enabled());
    o.TrackNum.UserClick();
    o.TrackPosStart.UserClick();
    // Unticking TrackNum must both clear and disable TrackPosStart, while LoadPL stays on.
    o.TrackNum.UserClick();
    EXPECT_FALSE(o.TrackPosStart.Checked());
    EXPECT_FALSE(o.TrackPosStart.Enabled());
}

TEST_F(OptionsTest, RepeatListImages) {
    start();
    struct Row {
        int item, bb3, aa15, cc3;
    };
    // Item 2 alone has its own images; the other three share a set. It is chosen twice, with item
    // 0 between, to show that the images change in both directions.
    for (Row r : {Row{2, 44, 44, 43}, Row{0, 63, 63, 44}, Row{2, 44, 44, 43}, Row{1, 63, 63, 44},
                  Row{3, 63, 63, 44}}) {
        Options->Radio.UserSelect(r.item);
        EXPECT_EQ(Plor->BB3->ImageIndex(), r.bb3) << r.item;
        EXPECT_EQ(Plor->AA15->ImageIndex(), r.aa15) << r.item;
        EXPECT_EQ(PlayList->CC3->ImageIndex(), r.cc3) << r.item;
    }
}

TEST_F(OptionsTest, VolumeStepItems) {
    start();
    auto& o = *Options;
    // The stored step stays until another item is chosen.
    ASSERT_EQ(o.SoundValue.Progress(), 3268);
    o.SoundValueEdit.UserSelect(1);
    EXPECT_EQ(o.SoundValue.Progress(), 3268);
    // The steps are 65350 divided by 40, 8 and 20, rounded down. Item 1 comes last, reached from
    // item 2, so this time it is a real change and writes 3267, one less than the 3268 the dialog
    // started with.
    for (auto [item, step] : {std::pair{0, 1633}, {2, 8168}, {1, 3267}}) {
        o.SoundValueEdit.UserSelect(item);
        EXPECT_EQ(o.SoundValue.Progress(), step) << item;
    }
}

TEST_F(OptionsTest, HintsSwitchedOnAllThirteenControls) {
    // Twelve sections are written for thirteen controls, yet all thirteen must start without
    // hints, the playlist's own exit button included.
    std::string ini = "[HintShow]\r\nChecked=0\r\n";
    for (const char* s : {"BPlay", "BPause", "BNext", "BBack", "BStop", "BPlayList", "BOptions",
                          "BExit", "BHide", "BHelp", "Ring", "SoundPos"})
        ini += std::string("[") + s + "]\r\nShowHint=0\r\n";
    startWith(ini);
    for (TControl* c : hintControls())
        EXPECT_FALSE(c->ShowHint()) << c->Name();
    Options->HintShow.UserClick();
    for (TControl* c : hintControls())
        EXPECT_TRUE(c->ShowHint()) << c->Name();
    Options->HintShow.UserClick();
    for (TControl* c : hintControls())
        EXPECT_FALSE(c->ShowHint()) << c->Name();
}

TEST_F(OptionsTest, ColourLists) {
    start();
    auto& o = *Options;
    // The positions are fixed: 0 is Default, 1 to 16 are the basic colours, 17 to 41 the system
    // colours and 42 is Custom. That makes 1 + 16 + 25 + 1 = 43 entries.
    for (TColorComboBox* list : {&o.ColorT, &o.ColorT2}) {
        ASSERT_EQ(list->Entries().size(), 43u);
        EXPECT_EQ(list->Entries()[0].name, "Default");
        EXPECT_EQ(list->Entries()[16].name, "White");
        EXPECT_EQ(list->Entries()[17].name, "ScrollBar");
        EXPECT_EQ(list->Entries()[41].name, "InfoBk");
        EXPECT_EQ(list->Entries()[42].name, "Custom");
    }
    struct Row {
        TColorComboBox* list;
        TControl* text;
        int item;
        std::uint32_t color;
    };
    // The low byte is red, so 0x000080 is Maroon and 0xFF0000 is Blue. System colours carry the
    // top bit plus their index, which is the item minus 17: item 22 gives 5 and item 41 gives 24,
    // or 0x18.
    const Row rows[] = {
        {&o.ColorT, &Plor->TrackName, 2, 0x000080},     // Maroon
        {&o.ColorT, &Plor->TrackName, 0, 0xC0C0C0},     // Default
        {&o.ColorT2, &Plor->TrackTime, 13, 0xFF0000},   // Blue
        {&o.ColorT2, &Plor->TrackTime, 22, 0x80000005}, // Window
        {&o.ColorT, &Plor->TrackName, 41, 0x80000018},  // InfoBk
        {&o.ColorT2, &Plor->TrackTime, 0, 0xC0C0C0},
    };
    for (const Row& r : rows) {
        r.list->UserSelect(r.item);
        // Compared as unsigned because system colours have the top bit set.
        EXPECT_EQ(static_cast<std::uint32_t>(r.text->Font().color), r.color) << r.item;
    }
}

TEST_F(OptionsTest, CustomColourComesFromTheChooserAndIsNotStored) {
    start();
    auto& o = *Options;
    o.ColorT.UserSelect(5);
    // The chooser asks during the selection, so its answer is queued beforehand. An empty answer
    // means cancelled: the list returns to item 5 and the text keeps its colour.
    fake.dialogs.colorAnswers.push_back(std::nullopt);
    o.ColorT.UserSelect(42);
    EXPECT_EQ(o.ColorT.ItemIndex(), 5);
    EXPECT_EQ(Plor->TrackName.Font().color, 0x800000); // Navy

    fake.dialogs.colorAnswers.push_back(0x123456);
    o.ColorT.UserSelect(42);
    EXPECT_EQ(o.ColorT.ItemIndex(), 42);
    EXPECT_EQ(Plor->TrackName.Font().color, 0x123456);

    // After a restart the list shows the custom position; the colour comes from
    // the main window's own key.
    Plor->OptionsBExecute();
    Plor->OptionsBExecute();
    // Closing, destroying the forms and starting again imitates a new run, so the values checked
    // afterwards can only have come from storage.
    Plor->Close();
    app->DestroyForms();
    start();
    EXPECT_EQ(Options->ColorT.ItemIndex(), 42);
    EXPECT_EQ(Options->ColorT.SelectedColor(), clNone);
    EXPECT_EQ(Plor->TrackName.Font().color, 0x123456);
}

TEST_F(OptionsTest, WindowEffects) {
    start();
    auto& o = *Options;
    o.Stayontop.UserClick();
    EXPECT_EQ(Plor->FormStyle(), TFormStyle::StayOnTop);
    // Staying on top applies to the main window alone; the playlist keeps its normal style.
    EXPECT_EQ(PlayList->FormStyle(), TFormStyle::Normal);
    o.Stayontop.UserClick();
    EXPECT_EQ(Plor->FormStyle(), TFormStyle::Normal);

    o.IPanel.UserClick();
    EXPECT_TRUE(fake.desktop.skipTaskbar());
    o.IPanel.UserClick();
    EXPECT_FALSE(fake.desktop.skipTaskbar());

    // This box is hidden in the dialog, as DialogDesign checks, so it is set from code and not
    // clicked.
    o.CornerCh1.SetChecked(true);
    EXPECT_TRUE(Plor->CornerCh.Checked());
    o.CornerCh1.SetChecked(false);
    EXPECT_FALSE(Plor->CornerCh.Checked());

    Plor->SetBounds(40, 300, Plor->Width(), Plor->Height());
    // Attaching moves the playlist at once: it takes the main window's left edge, and its top is
    // 300 + 95 = 395. Detaching later leaves it where it was last put, at 7 and 8.
    o.AttachPL.UserClick();
    EXPECT_EQ(PlayList->Left(), 40);
    EXPECT_EQ(PlayList->Top(), 395);
    PlayList->SetBounds(7, 8, PlayList->Width(), PlayList->Height());
    o.AttachPL.UserClick();
    EXPECT_EQ(PlayList->Left(), 7);
    EXPECT_EQ(PlayList->Top(), 8);
}

TEST_F(OptionsTest, AutostartFollowsTheCheckBoxAndIsRewrittenAtEveryStart) {
    FakeShellIntegration shell;
    fake.platform.shell = &shell;
    const std::string exe = fake.platform.exePath;
    startWith("[AddReg]\r\nChecked=1\r\n");
    const std::vector<std::string> atStart{"autostart on " + exe};
    // Only the last call made during the start is compared; earlier ones are ignored.
    EXPECT_EQ(std::vector<std::string>(shell.calls.end() - 1, shell.calls.end()), atStart);
    shell.calls.clear();
    // The box starts ticked, so the first click switches autostart off and the second switches it
    // on again.
    Options->AddReg.UserClick();
    Options->AddReg.UserClick();
    EXPECT_EQ(shell.calls,
              (std::vector<std::string>{"autostart off " + exe, "autostart on " + exe}));
    // The fake shell is a local that dies with this test body, before the fixture does. The
    // pointer is cleared and the forms are destroyed while it still exists.
    fake.platform.shell = nullptr;
    app->DestroyForms();
}

TEST_F(OptionsTest, AutostartWithoutShellIntegrationDoesNothing) {
    start();
    Options->AddReg.UserClick();
    // The box still takes the click, and the missing integration is not reported to the user.
    EXPECT_TRUE(Options->AddReg.Checked());
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(OptionsTest, ShowingAndHidingKeepsEverySetting) {
    start();
    Options->BackScroll.UserClick();
    Options->Rewind.UserSetValue(30);
    // Each call toggles the dialog, so three calls show, hide and show it, and it ends visible.
    Plor->OptionsBExecute();
    Plor->OptionsBExecute();
    Plor->OptionsBExecute();
    EXPECT_TRUE(Options->Visible());
    EXPECT_TRUE(Options->BackScroll.Checked());
    EXPECT_EQ(Options->Rewind.Value(), 30);
}

} // namespace zelk::test
