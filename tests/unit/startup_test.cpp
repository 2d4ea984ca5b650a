#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "playlist/Unit2.h"
#include "shell/Unit4.h"
#include "shell/Unit5.h"
#include "shell/Unit6.h"
#include "support/PlayerFixture.h"

namespace zelk::test {

class StartUpTest : public PlayerFixture {};

TEST_F(StartUpTest, FirstStartCreatesSixWindowsInOrderAndShowsOnlyTheMainOne) {
    start();
    ASSERT_EQ(app->Forms().size(), 6u);
    const char* names[] = {"Plor", "PlayList", "Options", "Info", "InfoTrack", "MiniPlayer"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(app->Forms()[i]->Name(), names[i]);
    EXPECT_EQ(app->MainForm(), Plor);
    EXPECT_EQ(app->Title, "Zelk music");
    EXPECT_TRUE(Plor->Visible());
    EXPECT_FALSE(PlayList->Visible());
    EXPECT_FALSE(Options->Visible());
    EXPECT_EQ(Plor->Left(), 200);
    EXPECT_EQ(Plor->Top(), 110);
    EXPECT_EQ(Plor->Width(), 290);
    EXPECT_EQ(Plor->Height(), 95);
    EXPECT_EQ(Plor->RegionCorner(), 11);
    EXPECT_EQ(Plor->TrackName.Caption(), "Zelk music player ver. 3.0");
    EXPECT_EQ(Plor->TrackTime.Caption(), "00:00:00");
    EXPECT_EQ(Plor->Tray.Hint(), "Zelk music player ver. 2.0");
    EXPECT_FALSE(Plor->TrackPos.Enabled());
    EXPECT_TRUE(Plor->BPause.Enabled());
    EXPECT_EQ(PlayList->NumTrack.Caption(), "N");
    for (TMenuItem* sep : {Plor->A100, Plor->A104, Plor->B106}) EXPECT_TRUE(sep->IsSeparator());
}

TEST_F(StartUpTest, DeferredStartUpRunsOnceAtTheFirstPassAfterASecond) {
    start();
    EXPECT_TRUE(Plor->ProgramLoad.Enabled());
    fake.loop.advance(999);
    EXPECT_TRUE(Plor->ProgramLoad.Enabled());
    fake.loop.advance(1);
    EXPECT_FALSE(Plor->ProgramLoad.Enabled());
}

TEST_F(StartUpTest, PlayListCommandTogglesAndAttachesEvenWhenHiding) {
    start();
    Options->AttachPL.SetChecked(true);
    Plor->SetTop(300);
    Plor->BPlayList.Click();
    EXPECT_TRUE(PlayList->Visible());
    EXPECT_EQ(PlayList->Top(), 395);
    EXPECT_EQ(PlayList->NumTrack.Caption(), "0/0");
    PlayList->SetTop(10);
    Plor->PlayListBExecute();
    EXPECT_FALSE(PlayList->Visible());
    EXPECT_EQ(PlayList->Top(), 395);
}

TEST_F(StartUpTest, OptionsCommandToggles) {
    start();
    Plor->OptionsBExecute();
    EXPECT_TRUE(Options->Visible());
    Plor->A6->Click();
    EXPECT_FALSE(Options->Visible());
}

TEST_F(StartUpTest, HelpButtonDoesNothing) {
    start();
    Plor->BHelp.Click();
    EXPECT_TRUE(fake.dialogs.messages.empty());
    EXPECT_FALSE(Options->Visible());
}

} // namespace zelk::test
