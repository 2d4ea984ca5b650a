#include <gtest/gtest.h>

#include <filesystem>

#include "app/GivenPaths.h"
#include "list_fixture.h"
#include "shell/Unit6.h"

namespace zelk::test {

using Strings = std::vector<std::string>;

// Files, folders and play-list files handed over from outside: dropped on a
// window, or given on the command line.
class OutsidePathsTest : public ListFixture {
protected:
    void SetUp() override {
        a = track("a.mp3");
        std::filesystem::create_directory(dir.file("album"));
        for (const char* name : {"B.mp3", "a.MP3", "cover.jpg", ".hidden.mp3"})
            writeFile(dir.file(std::string("album/") + name), "");
        list = dir.file("saved.zelklist");
        writeFile(list, "/music/x.mp3\r\n/music/y.wav\r\n");
    }
    std::string a, list;
};

TEST_F(OutsidePathsTest, ADropOnAnyWindowAddsFilesFolderTracksAndOpensLists) {
    using Drop = void (*)(const Strings&);
    const std::pair<const char*, Drop> windows[] = {
        {"main", [](const Strings& p) { Plor->UserDropFiles(p); }},
        {"mini", [](const Strings& p) { MiniPlayer->UserDropFiles(p); }},
        {"list", [](const Strings& p) { PlayList->ListView1.UserDropFiles(p); }},
    };
    for (const auto& [name, drop] : windows) {
        SCOPED_TRACE(name);
        if (app)
            restart();
        else
            start();
        addItem("/music/old.mp3");
        // The list is opened first, whatever the order: the rest comes after it.
        drop({a, dir.file("album"), list});
        EXPECT_EQ(paths(), (Strings{"/music/x.mp3", "/music/y.wav", a, dir.file("album/a.MP3"),
                                    dir.file("album/B.mp3")}));
        EXPECT_EQ(captions()[0], "x.mp3") << "opened as the open-list command opens it";
        EXPECT_EQ(captions()[2], "03. a.mp3");
        EXPECT_EQ(selected(), 0);
        EXPECT_TRUE(playControlsEnabled());
        EXPECT_EQ(fake.media.openFile(), "") << "a drop plays nothing";
    }
}

TEST_F(OutsidePathsTest, GivenPathsAreTheExistingOnesMadeAbsolute) {
    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir.path());
    const char* argv[] = {"zelkmusic", "a.mp3", "./album/", "missing.mp3", "", "-x", nullptr};
    const Strings got = GivenPaths(6, argv);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(got, (Strings{a, dir.file("album/")}));
    const char* none[] = {"zelkmusic", nullptr};
    EXPECT_TRUE(GivenPaths(1, none).empty());
}

TEST_F(OutsidePathsTest, GivenPathsWinOverTheRestoredListAndTheFirstTrackPlays) {
    const std::string last = track("last.mp3");
    writeFile(dir.file("quicksave.ZelkList"), last + "\r\n");
    writeFile(dir.file("config.ini"), "200000\r\n0\r\n0\r\n");
    writeFile(iniPath(), "[Loadd]\r\nChecked=1\r\n[LoadPL]\r\nChecked=1\r\n"
                         "[AutoPlay]\r\nChecked=1\r\n[TrackNum]\r\nChecked=1\r\n");
    const std::string b = track("b.mp3");
    start();
    // Given before the deferred start-up: held until it has restored the last list.
    Plor->OpenGivenPaths({list, b, a});
    EXPECT_EQ(PlayList->ListView1.Items.Count(), 0);
    fake.loop.advance(1000);
    EXPECT_EQ(paths(), (Strings{"/music/x.mp3", "/music/y.wav", b, a}));
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(fake.media.openFile(), b);
    EXPECT_EQ(fake.media.mode(), platform::MediaMode::Playing);

    // Handed over later, while a track is paused: the new one plays.
    Plor->BPause.Click();
    ASSERT_EQ(fake.media.mode(), platform::MediaMode::Paused);
    Plor->OpenGivenPaths({last});
    EXPECT_EQ(paths().back(), last);
    EXPECT_EQ(selected(), 4);
    EXPECT_EQ(fake.media.openFile(), last);
    EXPECT_EQ(fake.media.mode(), platform::MediaMode::Playing);

    // A list alone replaces the list and plays nothing by itself.
    Plor->OpenGivenPaths({list});
    EXPECT_EQ(paths(), (Strings{"/music/x.mp3", "/music/y.wav"}));
    EXPECT_EQ(fake.media.openFile(), last);
}

} // namespace zelk::test
