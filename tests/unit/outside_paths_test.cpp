#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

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
        EXPECT_EQ(paths(), Strings{"/music/old.mp3"}) << "the drop is answered first";
        fake.loop.runPosted();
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

// What the list cannot take is left out and said once; the rest of the drop is taken.
TEST_F(OutsidePathsTest, ADropTakesTheRestAndSaysOnceWhatItLeftOut) {
    const std::string fifo = dir.file("fifo.ZelkList");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string textList = dir.file("list.TXT");
    writeFile(textList, "/music/t.mp3\n");
    const std::string notAList = dir.file("notes.txt");
    ASSERT_EQ(::mkfifo(notAList.c_str(), 0600), 0);
    const std::string big = dir.file("big.ZelkList");
    writeFile(big, std::string(17 * 1024 * 1024, 'x'));
    const std::string broken = dir.file("line\nbreak.mp3");
    writeFile(broken, "");
    writeFile(dir.file("album/new\nline.mp3"), "");
    start();
    Plor->UserDropFiles(
        {fifo, textList, notAList, big, dir.file("album/cover.jpg"), broken, dir.file("album"), a});
    EXPECT_TRUE(fake.dialogs.messages.empty()) << "no box before the drop is answered";
    fake.loop.runPosted();
    // The readable .txt is opened as a list; the tracks follow it.
    EXPECT_EQ(paths(),
              (Strings{"/music/t.mp3", dir.file("album/a.MP3"), dir.file("album/B.mp3"), a}));
    ASSERT_EQ(fake.dialogs.messages.size(), 1u);
    const std::string& box = fake.dialogs.messages[0].text;
    for (const std::string& named :
         {fifo, notAList, big, dir.file("album/cover.jpg"), dir.file("line\u21b5break.mp3"),
          dir.file("album/new\u21b5line.mp3")})
        EXPECT_NE(box.find(named), std::string::npos) << named << " in\n" << box;
    EXPECT_NE(box.find("больше 16 МБ"), std::string::npos);
    EXPECT_NE(box.find("перевод"), std::string::npos);
    EXPECT_NE(box.find("Формат не поддерживается"), std::string::npos);
}

// Every way in refuses a path with a line break, so the kept list never holds one.
TEST_F(OutsidePathsTest, APathWithALineBreakNeverReachesTheKeptList) {
    std::filesystem::create_directory(dir.file("folder"));
    writeFile(dir.file("folder/ok.mp3"), "");
    writeFile(dir.file("folder/two\rlines.mp3"), "");
    const std::string broken = dir.file("a\nb.mp3");
    start();
    fake.loop.advance(1000); // the deferred start-up
    fake.dialogs.openAnswers.push_back(Strings{broken, a});
    PlayList->C2Click();
    fake.dialogs.folderAnswers.push_back(dir.file("folder"));
    PlayList->N2Click();
    Plor->OpenGivenPaths({broken});
    EXPECT_EQ(paths(), (Strings{a, dir.file("folder/ok.mp3")}));
    ASSERT_EQ(fake.dialogs.messages.size(), 3u);
    for (const auto& message : fake.dialogs.messages)
        EXPECT_NE(message.text.find("перевод"), std::string::npos) << message.text;
}

// A file manager starts the player once per file: the boxes come one at a time,
// those handed over while one is open are taken together after it.
TEST_F(OutsidePathsTest, HandedOverFilesRaiseOneBoxAtATime) {
    start();
    fake.loop.advance(1000); // the deferred start-up
    Strings files;
    for (int i = 0; i < 50; ++i) {
        files.push_back(dir.file("bad" + std::to_string(i) + ".mp3"));
        writeFile(files.back(), "not a track");
    }
    int depth = 0, deepest = 0;
    fake.dialogs.whileOpen = [&] {
        deepest = std::max(deepest, ++depth);
        if (depth == 1 && fake.dialogs.messages.size() == 1)
            for (std::size_t i = 1; i < files.size(); ++i)
                Plor->OpenGivenPaths({files[i]});
        --depth;
    };
    Plor->OpenGivenPaths({files[0]});
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(paths(), files);
    EXPECT_EQ(fake.dialogs.messages.size(), 2u) << "one for the first, one for the rest";

    // What a later start could not hand over is said.
    fake.dialogs.messages.clear();
    Plor->OpenGivenPaths({}, 7);
    ASSERT_EQ(fake.dialogs.messages.size(), 1u);
    EXPECT_NE(fake.dialogs.messages[0].text.find("7"), std::string::npos);
}

} // namespace zelk::test
