/*
 * Runs the player on fake devices and checks the mini player against the main window. Settings are
 * written to the file first, the player starts from them, and the tests then act as the user would
 * with clicks, wheel turns and moves. The two windows each have a volume bar over one output
 * level, so the tests follow which bar was set last and what reaches the file. Hiding the mini
 * player and destroying the forms both store settings, and the stored values are read from disk
 * after that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "playlist/Unit2.h"
#include "shell/Unit6.h"
#include "support/HostFiles.h"
#include "support/PlayerFixture.h"
#include "toolkit/IniFile.h"

namespace zelk::test {

class MiniPlayerTest : public PlayerFixture {
protected:
    // The file has to be there before the start, because the windows take their place, volume and
    // visibility from it.
    void startWith(const std::string& ini) {
        writeFile(iniPath(), ini);
        startAndLoad();
    }
    // Opens the file anew, so the answer is what is on disk and not what the running player holds.
    // A question mark means that the key is missing.
    std::string stored(const char* section, const char* key) const {
        TIniFile ini(zelk::test::HostFiles(), iniPath());
        return ini.ReadString(section, key, "?");
    }
    // The lines of one section of the settings file, in file order.
    std::vector<std::string> section(const std::string& name) const {
        // Works on the raw text because the order of the lines matters. Lines are split at LF
        // alone, so in a CRLF file a header would keep its CR and not match; the file has to use
        // LF ends.
        std::istringstream in(readFile(iniPath()));
        std::vector<std::string> lines;
        bool inside = false;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line[0] == '[') {
                inside = line == "[" + name + "]";
                continue;
            }
            if (inside && !line.empty()) lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(MiniPlayerTest, DesignAndAFirstStartWithTheMainWindowAlone) {
    start();
    auto& m = *MiniPlayer;
    EXPECT_EQ(m.Width(), 331);
    EXPECT_EQ(m.Height(), 25);
    EXPECT_TRUE(m.Frameless());
    EXPECT_EQ(m.RegionCorner(), 11);
    EXPECT_TRUE(m.DoubleBuffered);
    EXPECT_FALSE(m.KeyPreview);
    // No stored state: the default place and volume, and hidden, as at every later start.
    EXPECT_EQ(m.Left(), 200);
    EXPECT_EQ(m.Top(), 110);
    // Half of the bar's maximum of 65350.
    EXPECT_EQ(m.SoundPos.Progress(), 32675);
    EXPECT_FALSE(m.Visible());
    EXPECT_TRUE(Plor->Visible());

    struct {
        TControl* control;
        int left, top, width, height;
    } places[] = {
        {&m.Image1, 0, 0, 331, 25},   {&m.BMMenu, 6, 4, 11, 10},
        {&m.BMBack, 24, 3, 21, 19},   {&m.BMPlay, 47, 3, 21, 19},
        {&m.BMPause, 69, 3, 21, 19},  {&m.BMStop, 91, 3, 21, 19},
        {&m.BMNext, 114, 3, 21, 19},  {&m.SoundPos, 168, 15, 49, 7},
        {&m.BEcject, 225, 9, 16, 11}, {&m.BMPlaylist, 244, 9, 16, 11},
        {&m.BMHide, 290, 4, 11, 10},  {&m.BMMax, 302, 4, 11, 10},
        {&m.BMExit, 314, 4, 11, 10},
    };
    for (auto& p : places) {
        SCOPED_TRACE(p.control->Name());
        EXPECT_EQ(p.control->Left(), p.left);
        EXPECT_EQ(p.control->Top(), p.top);
        EXPECT_EQ(p.control->Width(), p.width);
        EXPECT_EQ(p.control->Height(), p.height);
    }
    EXPECT_EQ(m.SoundPos.MaxValue(), 65350);
    EXPECT_EQ(m.BMPlay.Picture(), "MiniPlayer/BMPlay");
}

TEST_F(MiniPlayerTest, StoredPlaceVolumeAndVisibility) {
    struct {
        const char* ini;
        bool shown;
    } cases[] = {
        {"[MiniPlayer]\nTop=300\nLeft=400\nVisible=0\n[SoundPos]\nProgress=1000\n", false},
        {"[MiniPlayer]\nTop=300\nLeft=400\nVisible=1\n[SoundPos]\nProgress=1000\n", true},
        {"[MiniPlayer]\nTop=300\nLeft=400\nVisible=7\n[SoundPos]\nProgress=1000\n", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.ini);
        startWith(c.ini);
        EXPECT_EQ(MiniPlayer->Top(), 300);
        EXPECT_EQ(MiniPlayer->Left(), 400);
        EXPECT_EQ(MiniPlayer->SoundPos.Progress(), 1000);
        EXPECT_EQ(MiniPlayer->Visible(), c.shown);
        EXPECT_TRUE(Plor->Visible());
        // The mini bar set the same level as the main bar.
        EXPECT_EQ(fake.output.level(), 1000u + 1000u * 65536u);
        // The forms go before the application that made them, and both go before the next case
        // writes its file and starts again.
        app->DestroyForms();
        app.reset();
    }
}

TEST_F(MiniPlayerTest, EveryButtonClicksTheMainWindowsButtonEvenWhileThatIsDisabled) {
    startWith("[MiniPlayer]\nVisible=0\n");
    auto& m = *MiniPlayer;
    struct {
        TPictureButton* mini;
        TPictureButton* main;
    } pairs[] = {
        {&m.BMBack, &Plor->BBack},         {&m.BMPlay, &Plor->BPlay}, {&m.BMPause, &Plor->BPause},
        {&m.BMStop, &Plor->BStop},         {&m.BMNext, &Plor->BNext}, {&m.BEcject, &Plor->BEcject},
        {&m.BMPlaylist, &Plor->BPlayList}, {&m.BMHide, &Plor->BHide}, {&m.BMExit, &Plor->BExit},
    };
    for (auto& p : pairs) {
        SCOPED_TRACE(p.mini->Name());
        int clicks = 0;
        // Replaces the real command by a counter, so that neither Exit nor Eject has its effect
        // here. The lambda refers to a local of this loop pass and is taken off again before that
        // local ends.
        p.main->OnClick = [&] { ++clicks; };
        p.main->SetEnabled(false);
        EXPECT_TRUE(p.mini->Enabled());
        p.mini->UserClick();
        EXPECT_EQ(clicks, 1);
        p.main->OnClick = nullptr;
    }

    // The menu button opens the main window's menu where the pointer is.
    int menuX = 0, menuY = 0;
    Plor->PopupMenu1.PopupHook = [&](int x, int y) {
        menuX = x;
        menuY = y;
    };
    fake.desktop.cursor = {210, 115};
    m.BMMenu.UserClick();
    EXPECT_EQ(menuX, 210);
    EXPECT_EQ(menuY, 115);

    // Pause while stopped: the main window's own command runs and does what it does then.
    app->DestroyForms();
    app.reset();
    // The loop above removed the main buttons' commands and disabled them, so the real Pause needs
    // freshly made forms.
    startWith("[MiniPlayer]\nVisible=0\n");
    MiniPlayer->BMPause.UserClick();
    EXPECT_TRUE(fake.media.log.empty());
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(MiniPlayerTest, SwitchingCopiesTheVolumeAndStoresTheHideInOrder) {
    startWith("[MiniPlayer]\nVisible=0\nTop=40\nLeft=50\n");
    Plor->SoundPos.SetProgress(20000);
    Plor->BMini.UserClick();
    EXPECT_FALSE(Plor->Visible());
    EXPECT_TRUE(MiniPlayer->Visible());
    EXPECT_EQ(MiniPlayer->SoundPos.Progress(), 20000);
    EXPECT_EQ(fake.renderer.broughtForward, 1);

    // The wheel over the mini player moves its own bar by the volume step, whatever ScrollKey
    // says; a preset moves the main bar only.
    Options->ScrollKey.SetItemIndex(1);
    MiniPlayer->UserWheel(false, {});
    EXPECT_EQ(MiniPlayer->SoundPos.Progress(), 20000 + 3268);
    Options->BackScroll.SetChecked(true);
    MiniPlayer->UserWheel(false, {});
    MiniPlayer->UserWheel(false, {});
    // Two steps back from 23268 by 3268 each give 16732, which is 20000 - 3268.
    EXPECT_EQ(MiniPlayer->SoundPos.Progress(), 20000 - 3268);
    EXPECT_EQ(fake.output.level(), (20000u - 3268u) * 65537u);
    Plor->AA9->Click(); // "50%"
    EXPECT_EQ(Plor->SoundPos.Progress(), 32675);
    EXPECT_EQ(MiniPlayer->SoundPos.Progress(), 20000 - 3268);

    MiniPlayer->UserMoved(60, 70);
    MiniPlayer->BMMax.UserClick();
    EXPECT_FALSE(MiniPlayer->Visible());
    EXPECT_TRUE(Plor->Visible());
    EXPECT_EQ(Plor->SoundPos.Progress(), 20000 - 3268);
    EXPECT_EQ(fake.output.level(), (20000u - 3268u) * 65537u);
    // The first two lines come from the starting file and keep their places, Visible first,
    // although the values are new.
    EXPECT_EQ(section("MiniPlayer"), (std::vector<std::string>{"Visible=0", "Top=70", "Left=60"}));
    EXPECT_EQ(stored("SoundPos", "Progress"), "16732");
    // The main window is shown only after the mini player is hidden.
    EXPECT_EQ(stored("Plor", "Visible"), "0");
}

// There is no file at the start, so the order of the lines is the order in which the keys were
// first written. The mini player was shown without the switch button, so the main window is still
// visible and is stored as 1.
TEST_F(MiniPlayerTest, TheHideWritesItsFiveKeysInOrder) {
    start();
    MiniPlayer->Show();
    MiniPlayer->SoundPos.SetProgress(1234);
    MiniPlayer->UserMoved(11, 22);
    MiniPlayer->Hide();
    const std::string file = readFile(iniPath());
    EXPECT_EQ(file,
              "[MiniPlayer]\r\nTop=22\r\nLeft=11\r\nVisible=0\r\n[SoundPos]\r\nProgress=1234\r\n"
              "[Plor]\r\nVisible=1\r\n");
}

// Both windows store the volume on leaving, and the value that lasts has to be the one heard last,
// whichever bar set it. The steps before the last change leave the main bar at 32675 and the mini
// bar at 20000, so saving the wrong bar shows up as a wrong number.
TEST_F(MiniPlayerTest, LeavingInMiniModeStoresTheBarSetLastAndTheNextStartShowsTheMainWindow) {
    struct Case {
        const char* what;
        std::function<void()> lastChange;
        int heard;
    };
    const Case cases[] = {
        {"the mini bar", [] { MiniPlayer->SoundPos.SetProgress(5000); }, 5000},
        // A preset or a global key in mini mode moves the main bar.
        {"the main bar", [] { Plor->SoundPos.SetProgress(45000); }, 45000},
        {"a preset the main bar already shows", [] { Plor->AA9->Click(); }, 32675},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startWith("[MiniPlayer]\nVisible=0\n");
        Plor->SoundPos.SetProgress(32675);
        Plor->BMini.Click();
        MiniPlayer->SoundPos.SetProgress(5000);
        Plor->SoundPos.SetProgress(32675);
        MiniPlayer->SoundPos.SetProgress(20000);
        c.lastChange();
        EXPECT_EQ(fake.output.level(), static_cast<std::uint32_t>(c.heard) * 65537u);
        MiniPlayer->BMExit.UserClick();
        ASSERT_TRUE(fake.loop.quitRequested());
        // The settings are written while the forms are destroyed, so the file is read after this.
        app->DestroyForms();
        // The mini player's batch comes after the main window's.
        EXPECT_EQ(stored("SoundPos", "Progress"), std::to_string(c.heard));
        EXPECT_EQ(stored("Plor", "Visible"), "0");
        EXPECT_EQ(stored("MiniPlayer", "Visible"), "0");
        app.reset();

        startAndLoad();
        EXPECT_TRUE(Plor->Visible());
        EXPECT_FALSE(MiniPlayer->Visible());
        EXPECT_EQ(Plor->SoundPos.Progress(), c.heard);
        app->DestroyForms();
        app.reset();
    }
}

// Both windows are open here, and the main bar is the one set last. The mini player stores its
// settings too on leaving and must not put its own older volume over the 1000.
TEST_F(MiniPlayerTest, AVolumeSetOnTheMainWindowOutlivesAShownMiniPlayer) {
    startWith("[MiniPlayer]\nVisible=1\n");
    ASSERT_TRUE(MiniPlayer->Visible());
    Plor->SoundPos.SetProgress(1000);
    Plor->BExit.UserClick();
    app->DestroyForms();
    EXPECT_EQ(stored("SoundPos", "Progress"), "1000");
}

TEST_F(MiniPlayerTest, TheBackgroundMovesTheWindowWithTheLeftButtonOnly) {
    start();
    int moves = 0;
    // The hook counts the requests to move the window, so no real drag is needed.
    MiniPlayer->StartMoveHook = [&] { ++moves; };
    MiniPlayer->Image1.UserMouseDown(TMouseButton::Right, {}, 150, 10);
    EXPECT_EQ(moves, 0);
    MiniPlayer->Image1.UserMouseDown(TMouseButton::Left, {}, 150, 10);
    EXPECT_EQ(moves, 1);

    // A click on the bar sets the value under the pointer: the rightmost pixel of 49 is 64016.
    int left = 0, top = 0;
    MiniPlayer->SoundPos.ClientOrigin(left, top);
    // The pointer is given in screen coordinates, hence the bar's origin is added. Pixel 48 of 49
    // gives 48 * 65350 / 49 = 64016.3, cut to 64016, so a click cannot quite reach the maximum.
    fake.desktop.cursor = {left + 48, top + 3};
    MiniPlayer->SoundPos.UserClick();
    EXPECT_EQ(MiniPlayer->SoundPos.Progress(), 64016);
    EXPECT_EQ(fake.output.level(), 64016u * 65537u);
}

} // namespace zelk::test
