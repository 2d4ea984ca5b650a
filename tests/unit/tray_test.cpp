#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/Unit4.h"
#include "shell/Unit5.h"
#include "shell/Unit6.h"
#include "unit/playback_fixture.h"

namespace zelk::test {

using Mode = platform::MediaMode;

class TrayTest : public PlaybackFixture {
protected:
    // A first start shows the main window alone; the hide keeps these cases
    // there whatever a fixture's settings store for the mini player.
    void SetUp() override {
        PlaybackFixture::SetUp();
        MiniPlayer->Hide();
    }
    bool hidden() const { return app->Minimized(); }
    bool skipTaskbar() const { return fake.desktop.skipTaskbar(); }
    // The names of the windows on the screen.
    std::vector<std::string> onScreen() const {
        std::vector<std::string> names;
        // Showing, unlike Visible, is false for a form held back while the program is hidden.
        // Names come in the order of app->Forms(), which the expected lists must match.
        for (const auto& f : app->Forms())
            if (f->Showing()) names.push_back(f->Name());
        return names;
    }
    // A failed ASSERT returns from this helper only, not from the test that called it.
    void playFirstOf(int rows) {
        for (int i = 0; i < rows; ++i)
            row("t" + std::to_string(i) + ".mp3");
        select(0);
        Plor->BPlay.Click();
        ASSERT_EQ(fake.media.mode(), Mode::Playing);
    }
};

// Only the three wrapped dialogs are expected to close. Plor and InfoTrack just leave the screen,
// which is why the restore shows those two and no others.
TEST_F(TrayTest, HideClosesTheSecondaryWindowsInOrderAndRestoreBringsBackTheRest) {
    std::vector<std::string> closed;
    for (TForm* f :
         {static_cast<TForm*>(PlayList), static_cast<TForm*>(Options), static_cast<TForm*>(Info)}) {
        // The form's own handler is kept and called after the recording, so its real close work
        // still runs.
        auto handler = f->OnClose;
        f->OnClose = [f, handler, &closed](TCloseAction& a) {
            // Their hide handlers close them once more.
            if (closed.empty() || closed.back() != f->Name()) closed.push_back(f->Name());
            if (handler) handler(a);
        };
        f->Show();
    }
    InfoTrack->Show();

    Plor->BHide.Click();
    EXPECT_EQ(closed, (std::vector<std::string>{"Info", "Options", "PlayList"}));
    EXPECT_TRUE(hidden());
    EXPECT_TRUE(onScreen().empty());
    EXPECT_TRUE(skipTaskbar());
    // The options were stored as their dialog closed.
    EXPECT_NE(readFile(iniPath()).find("[TrayClick]"), std::string::npos);

    // The counter is cumulative, so the difference is compared: two, for the two windows that come
    // back.
    const int forwardBefore = fake.renderer.broughtForward;
    Plor->B6->Click();
    EXPECT_FALSE(hidden());
    // Exactly what stayed shown: the play list stays closed.
    EXPECT_EQ(onScreen(), (std::vector<std::string>{"Plor", "InfoTrack"}));
    EXPECT_EQ(fake.renderer.broughtForward - forwardBefore, 2);
    EXPECT_FALSE(skipTaskbar());
}

// When the mini player stood in place of the main window before the hide, the restore must not
// make Plor visible again.
TEST_F(TrayTest, RestoreInMiniModeBringsBackTheMiniPlayerOnly) {
    Plor->Hide();
    MiniPlayer->Show();
    Plor->A3->Click();
    EXPECT_TRUE(onScreen().empty());
    Plor->TrayRestore();
    EXPECT_EQ(onScreen(), std::vector<std::string>{"MiniPlayer"});
    EXPECT_FALSE(Plor->Visible());
}

// With the option off, skipTaskbar goes false, true, false over a hide and restore; with it on, it
// is true throughout.
TEST_F(TrayTest, RestoreAppliesTheTaskbarOptionWhileMinimizeAlwaysHidesTheButton) {
    for (bool iPanel : {false, true}) {
        SCOPED_TRACE(iPanel);
        Options->IPanel.SetChecked(iPanel);
        EXPECT_EQ(skipTaskbar(), iPanel);
        Plor->HideExecute();
        EXPECT_TRUE(skipTaskbar());
        Plor->TrayRestore();
        EXPECT_EQ(skipTaskbar(), iPanel);
        EXPECT_FALSE(hidden());
    }
}

TEST_F(TrayTest, MinimizeFromOutsideHidesEverythingShownAndKeepsItForTheRestore) {
    Options->Show();
    // The window manager's minimize of any window, or a taskbar click.
    Options->UserMinimized();
    EXPECT_TRUE(hidden());
    EXPECT_TRUE(skipTaskbar());
    EXPECT_TRUE(Options->Visible()); // not closed: only the tray's hide closes it
    Plor->TrayRestore();
    EXPECT_EQ(onScreen(), (std::vector<std::string>{"Plor", "Options"}));
    // A window that the window system restores brings back the whole program.
    Plor->UserMinimized();
    Plor->UserRestored();
    EXPECT_FALSE(hidden());
    EXPECT_EQ(onScreen(), (std::vector<std::string>{"Plor", "Options"}));
}

TEST_F(TrayTest, WithoutATrayHidingLeavesThePlayerMinimizedOnTheTaskbar) {
    // The tray option's taskbar button off too: the button must stay all the same.
    Options->IPanel.SetChecked(true);
    fake.desktop.trayHost = false;
    Options->Show();
    EXPECT_TRUE(Options->TrayHostOff.Visible());
    PlayList->Show();
    Plor->HideExecute();
    EXPECT_TRUE(app->MinimizedToTaskbar());
    EXPECT_TRUE(onScreen().empty());
    EXPECT_FALSE(skipTaskbar());
    // Only the main window stays on the taskbar, minimized; in mini mode the mini player.
    std::vector<std::string> iconic;
    for (const auto& f : app->Forms())
        if (f->Iconified()) iconic.push_back(f->Name());
    EXPECT_EQ(iconic, std::vector<std::string>{"Plor"});
    // Restored from the taskbar by the window system.
    Plor->UserRestored();
    EXPECT_EQ(onScreen(), std::vector<std::string>{"Plor"});
    EXPECT_TRUE(skipTaskbar());

    Plor->Hide();
    MiniPlayer->Show();
    Plor->HideExecute();
    EXPECT_TRUE(MiniPlayer->Iconified());
    EXPECT_FALSE(Plor->Iconified());
    Plor->TrayRestore();

    // A tray that came: hiding goes into it again, and the options say nothing more.
    fake.desktop.trayHost = true;
    Plor->HideExecute();
    EXPECT_TRUE(hidden());
    EXPECT_FALSE(app->MinimizedToTaskbar());
    EXPECT_FALSE(MiniPlayer->Iconified());
    EXPECT_TRUE(skipTaskbar());
    Plor->TrayRestore();
    Options->Show();
    EXPECT_FALSE(Options->TrayHostOff.Visible());
}

// The form becomes Visible at once, but reaches the screen only with the restore.
TEST_F(TrayTest, WindowShownWhileHiddenWaitsForTheRestore) {
    Plor->HideExecute();
    Plor->BInfoExecute();
    EXPECT_TRUE(Info->Visible());
    EXPECT_TRUE(onScreen().empty());
    Plor->TrayRestore();
    EXPECT_EQ(onScreen(), (std::vector<std::string>{"Plor", "Info"}));
}

TEST_F(TrayTest, DoubleClickRunsTheChosenAction) {
    // The before step runs once the first of three tracks is playing, and check runs after the
    // double click.
    struct Case {
        const char* name;
        int item;
        std::function<void()> before;
        std::function<void()> check;
    };
    auto none = [] {};
    // Shared by item 0 and by -1, no selection: neither may change playback, the selected row, the
    // window or the mute state, whose text is "0" while the sound is not muted.
    auto untouched = [this] {
        EXPECT_EQ(fake.media.mode(), Mode::Playing);
        EXPECT_EQ(selected(), 0);
        EXPECT_FALSE(hidden());
        EXPECT_EQ(Plor->SoundVolume.Text(), "0");
    };
    // Plor is named inside the lambdas rather than copied into them, so each call reads the
    // pointer to the player started for that case.
    const Case cases[] = {
        {"nothing", 0, none, untouched},
        {"no item", -1, none, untouched},
        {"restore", 1, [] { Plor->HideExecute(); },
         [this] {
             EXPECT_FALSE(hidden());
             EXPECT_TRUE(Plor->Showing());
         }},
        {"pause while playing", 2, none, [this] { EXPECT_EQ(fake.media.mode(), Mode::Paused); }},
        {"resume while paused", 2, [] { Plor->BPause.Click(); },
         [this] {
             EXPECT_EQ(fake.media.mode(), Mode::Playing);
             EXPECT_EQ(Plor->Tray.Hint(), "Zelk music player ver. 3.0: Воспроизведение");
         }},
        {"nothing while stopped", 2, [] { Plor->BStop.Click(); },
         [this] {
             EXPECT_EQ(fake.media.mode(), Mode::Stopped);
             // The last logged command is still the stop, so the double click sent the device
             // nothing after it.
             EXPECT_EQ(fake.media.log.back(), "stop");
         }},
        {"next", 3, none, [this] { EXPECT_EQ(selected(), 1); }},
        {"previous", 4, [this] { select(1); }, [this] { EXPECT_EQ(selected(), 0); }},
        {"stop", 5, none, [this] { EXPECT_EQ(fake.media.mode(), Mode::Stopped); }},
        {"mute", 6, none,
         [] {
             EXPECT_EQ(Plor->SoundPos.Progress(), 0);
             EXPECT_EQ(Plor->Tray.Hint(), "Zelk music player ver. 3.0: Отключен звук");
         }},
        {"exit", 7, none, [this] { EXPECT_TRUE(app->Terminated()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh player for each: exit ends it.
        if (app) app->DestroyForms();
        // The forms go first, while the application that lists them still exists.
        app.reset();
        fake.media.log.clear();
        startAndLoad();
        playFirstOf(3);
        c.before();
        Options->TrayClick.SetItemIndex(c.item);
        Plor->Tray.UserDblClick();
        c.check();
        EXPECT_TRUE(messages().empty());
    }
}

// Exit comes last because it terminates the program that the other items need. BB7 sets the volume
// bar to half its maximum: 65350 / 2 = 32675.
TEST_F(TrayTest, TrayMenuItemsReachTheirCommands) {
    playFirstOf(2);
    Plor->BB14->Click();
    EXPECT_EQ(selected(), 1);
    Plor->BB7->Click();
    EXPECT_EQ(Plor->SoundPos.Progress(), 32675);
    Plor->B2->Click();
    EXPECT_TRUE(Info->Visible());
    Plor->B3->Click();
    EXPECT_TRUE(Options->Visible());
    Plor->B1->Click();
    EXPECT_TRUE(app->Terminated());
}

// Built on PlayerFixture so that the case can write its ini file and only then call start()
// itself.
class TrayStartTest : public PlayerFixture {};

TEST_F(TrayStartTest, StartOptionHidesThePlayerAtTheDeferredStartUp) {
    writeFile(iniPath(), "[TreyApp]\nChecked=1\n[ShowPl]\nChecked=1\n");
    start();
    EXPECT_TRUE(Plor->Showing());
    EXPECT_TRUE(Plor->Tray.Visible());
    // The hide waits for the event loop: right after start() the window still shows, and it goes
    // once the fake clock has moved on by 1000 ms.
    fake.loop.advance(1000);
    EXPECT_TRUE(app->Minimized());
    // The list is not visible although [ShowPl] is checked in the ini file, and the restore below
    // does not open it either.
    EXPECT_FALSE(PlayList->Visible());
    EXPECT_TRUE(fake.desktop.skipTaskbar());
    Plor->TrayRestore();
    EXPECT_TRUE(Plor->Showing());
    EXPECT_FALSE(PlayList->Visible());
}

} // namespace zelk::test
