/*
 * Checks the keyboard shortcuts of the main and play list windows, and the options dialog where
 * they are bound. A binding is a key code held as text in a field such as KeyStop, and a separate
 * box shows the name of that key. Cases press keys through mainKey or listKey and look at the
 * media device, the volume bar or a click counter put in place of a control's handler. Others
 * capture new keys, type codes that are no numbers, and compare the hints and menu captions that
 * were filled with key names at the start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "unit/playback_fixture.h"

namespace zelk::test {

namespace {
using Mode = platform::MediaMode;
// The codes follow the Windows virtual-key numbering, where a letter has the code of its capital:
// N is 78.
constexpr int kSpace = 32, kUp = 38, kRight = 39, kDelete = 46, kEnter = 13, kF1 = 112;
constexpr int kN = 78, kQ = 81, kS = 83, kX = 88, kShift = 16, kCtrl = 17;
} // namespace

// The helpers are public because the lambdas in the control table call countClicks through a plain
// WindowKeysTest reference, which protected access would not allow from a test's derived class.
class WindowKeysTest : public PlaybackFixture {
public:
    // Sends the release as well as the press, because some commands, such as seeking, act only on
    // release.
    void mainKey(int key) {
        dispatch([&] {
            Plor->UserKeyDown(key, 0);
            Plor->UserKeyUp(key, 0);
        });
    }
    void listKey(int key) {
        dispatch([&] {
            // The key-up comes also after a key-down the list discarded.
            PlayList->ListView1.UserKeyDown(key, 0);
            PlayList->ListView1.UserKeyUp(key, 0);
        });
    }
    void playRow(int i) {
        select(i);
        Plor->BPlay.Click();
    }
    // Counts the clicks of a control that the player wires elsewhere.
    template <class Item> int* countClicks(Item& item) {
        // Each counter has its own allocation, so the pointer held by the handler and by the
        // caller stays valid when the vector grows.
        int* n = counters_.emplace_back(std::make_unique<int>(0)).get();
        // Replaces the control's handler, so a click is counted but its real action no longer
        // runs.
        item.OnClick = [n] { ++*n; };
        return n;
    }

private:
    std::vector<std::unique_ptr<int>> counters_;
};

TEST_F(WindowKeysTest, SpacePausesResumesAndDoesNothingWhileStopped) {
    row("a.mp3");
    mainKey(kSpace);
    EXPECT_TRUE(fake.media.log.empty());

    playRow(0);
    // The steps chain: the second starts from the pause that the first one left.
    struct {
        Mode before, after;
    } steps[] = {{Mode::Playing, Mode::Paused}, {Mode::Paused, Mode::Playing}};
    for (auto& s : steps) {
        ASSERT_EQ(fake.media.mode(), s.before);
        mainKey(kSpace);
        EXPECT_EQ(fake.media.mode(), s.after);
    }
    Plor->BStop.Click();
    const auto log = fake.media.log;
    listKey(kSpace);
    EXPECT_EQ(fake.media.log, log);
}

TEST_F(WindowKeysTest, HeldUpRaisesPerRepeatToFullAndHeldRightSeeksOnceOnRelease) {
    Plor->SoundPos.SetProgress(58000);
    std::vector<int> seen;
    for (int repeat = 0; repeat < 4; ++repeat) {
        Plor->UserKeyDown(kUp, 0);
        seen.push_back(Plor->SoundPos.Progress());
    }
    Plor->UserKeyUp(kUp, 0);
    // Each repeat adds 3267: 58000, 61267, 64534, and then 67801 is cut to the maximum 65350,
    // where the last repeat changes nothing.
    EXPECT_EQ(seen, (std::vector<int>{61267, 64534, 65350, 65350}));

    row("a.mp3");
    playRow(0);
    fake.loop.advance(20000);
    // Five repeats leave the bar at 20000. The release then seeks once by the Rewind seconds, so a
    // seek for each repeat would show up as a longer jump.
    for (int repeat = 0; repeat < 5; ++repeat)
        Plor->UserKeyDown(kRight, 0);
    EXPECT_EQ(Plor->TrackPos.Progress(), 20000);
    Plor->UserKeyUp(kRight, 0);
    EXPECT_EQ(fake.media.position(), 20000 + Options->Rewind.Value() * 1000);
}

TEST_F(WindowKeysTest, OneKeyBoundTwiceRunsBothInListOrder) {
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
        row(name);
    playRow(1);
    // Next keeps its own binding to N, so both commands now share one key.
    Options->KeyBack.SetText(std::to_string(kN));
    fake.media.log.clear();
    mainKey(kN);
    // Next opened c, then previous opened b again.
    std::vector<std::string> opens;
    // Keeps the entries that begin with "open " and cuts each path to the part after its last
    // slash.
    for (auto& l : fake.media.log)
        if (l.rfind("open ", 0) == 0) opens.push_back(l.substr(l.rfind('/') + 1));
    EXPECT_EQ(opens, (std::vector<std::string>{"c.mp3", "b.mp3"}));
    EXPECT_EQ(selected(), 1);
}

// Delete pressed in the list window leaves both rows, and the same key in the main window removes
// the selected one.
TEST_F(WindowKeysTest, DeleteRemovesInTheMainWindowOnlyAndLeftRightNeverMoveTheList) {
    row("a.mp3");
    row("b.mp3");
    select(0);
    listKey(kDelete);
    EXPECT_EQ(PlayList->ListView1.Items.Count(), 2);
    listKey(kRight);
    EXPECT_EQ(selected(), 0);
    mainKey(kDelete);
    EXPECT_EQ(PlayList->ListView1.Items.Count(), 1);
}

TEST_F(WindowKeysTest, KeysReachTheirControlsInBothWindows) {
    // The counter is a function rather than a ready pointer, so each handler is replaced just
    // before its key is pressed. Some main window keys reach controls that belong to the play
    // list, such as CC1.
    struct Case {
        const char* what;
        int key;
        bool list;
        std::function<int*(WindowKeysTest&)> counter;
    } cases[] = {
        {"F1 main", kF1, false, [](auto& t) { return t.countClicks(Plor->BHelp); }},
        {"F1 list", kF1, true, [](auto& t) { return t.countClicks(Plor->BHelp); }},
        {"hide main", 113, false, [](auto& t) { return t.countClicks(Plor->BHide); }},
        {"hide list", 113, true, [](auto& t) { return t.countClicks(Plor->BHide); }},
        {"info main", 73, false, [](auto& t) { return t.countClicks(*Plor->A5); }},
        {"info list", 73, true, [](auto& t) { return t.countClicks(*PlayList->C7); }},
        {"copy list", 67, true, [](auto& t) { return t.countClicks(*PlayList->C3); }},
        {"open main", 118, false, [](auto& t) { return t.countClicks(*PlayList->CC1); }},
        {"save list", 119, true, [](auto& t) { return t.countClicks(*PlayList->CC2); }},
        {"close list", 27, true, [](auto& t) { return t.countClicks(PlayList->BExit); }},
    };
    for (auto& c : cases) {
        // A control used by two cases gets a fresh counter each time, so the expected count stays
        // at one.
        int* clicks = c.counter(*this);
        c.list ? listKey(c.key) : mainKey(c.key);
        EXPECT_EQ(*clicks, 1) << c.what;
    }
    // Copying is no key of the main window.
    int* copies = countClicks(*PlayList->C3);
    mainKey(67);
    EXPECT_EQ(*copies, 0);
}

TEST_F(WindowKeysTest, ShowListAndOptionsToggleTheirWindows) {
    // Compares with the state just before each key, so the check holds whether the key opens or
    // closes the window. The second round starts from what the first one left.
    for (bool list : {false, true}) {
        const bool before = PlayList->Visible();
        list ? listKey(115) : mainKey(115);
        EXPECT_NE(PlayList->Visible(), before);
        const bool options = Options->Visible();
        list ? listKey(120) : mainKey(120);
        EXPECT_NE(Options->Visible(), options);
    }
}

TEST_F(WindowKeysTest, EnterPlaysTheSelectedItemDirectlyOrSaysTheListIsEmpty) {
    listKey(kEnter);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Список не загружен!"}));
    EXPECT_EQ(fake.dialogs.messages.at(0).icon, platform::MsgIcon::Information);

    row("a.mp3", 90000);
    // A row whose file is gone is played all the same: no checks here.
    addItem(dir.file("gone.mp3"));
    // The fake device knows the file although none is created on disk, so opening it succeeds
    // where a check for the file would fail.
    fake.media.addFile(dir.file("gone.mp3"), 5000);
    select(1);
    const std::string hint = Plor->Tray.Hint();
    const std::string counter = PlayList->NumTrack.Caption();
    listKey(kEnter);
    EXPECT_EQ(fake.media.mode(), Mode::Playing);
    EXPECT_EQ(fake.media.openFile(), dir.file("gone.mp3"));
    expectPlayingSet(true);
    // The maximum is the 5000 ms of the second row, not the 90000 of the first, so the bar was set
    // for the track that was opened.
    EXPECT_EQ(Plor->TrackPos.MaxValue(), 5000);
    EXPECT_EQ(Plor->AA1->Caption(), "Пауза");
    EXPECT_EQ(Plor->BB15->Caption(), "Пауза");
    EXPECT_EQ(Plor->TrackName.Caption(), PlayList->ListView1.Items[1].Caption);
    // Starting with Enter leaves the tray hint and the track counter as they were, so both are
    // compared with copies taken before the key.
    EXPECT_EQ(Plor->Tray.Hint(), hint);
    EXPECT_EQ(PlayList->NumTrack.Caption(), counter);
}

TEST_F(WindowKeysTest, EnterOnAnUnopenableItemReportsAndLeavesThePlayerStopped) {
    row("a.mp3");
    // This name is never given to the fake device, so opening it fails while the first row is
    // playing.
    addItem(dir.file("broken.mp3"));
    playRow(0);
    select(1);
    // Drops earlier messages, so that the count of one belongs to the failed opening alone.
    fake.dialogs.messages.clear();
    listKey(kEnter);
    EXPECT_EQ(fake.dialogs.messages.size(), 1u);
    expectPlayingSet(false);
}

TEST_F(WindowKeysTest, CaptureBindsTheLastKeyDownWithItsName) {
    // Each row names the box that takes the keys, the field that stores the code and the name
    // shown in the box. Of Ctrl, Shift, X only the last stays, as 88. Codes 101 and 53, the two 5
    // keys, share the name "5", so only the field tells them apart. Code 250 has no name: the box
    // goes empty, but the code is stored.
    struct {
        std::vector<int> keys;
        const char* box;
        const char* field;
        const char* code;
        const char* name;
    } cases[] = {
        {{kCtrl, kShift, kX}, "Edit1", "KeyPlay", "88", "X"},
        {{101}, "Edit22", "globalPlay", "101", "5"},
        {{53}, "Edit38", "globalSoundMinus", "53", "5"},
        {{kShift}, "Edit2", "KeyStop", "16", "Shift"},
        {{107}, "Edit21", "KeyTrackInfo", "107", "Num +"},
        {{186}, "Edit26", "globalHide", "186", ";"},
        {{123}, "Edit19", "KeyListStart", "123", "F12"},
        {{kEnter}, "Edit4", "KeyBack", "13", "Enter"},
        {{250}, "Edit3", "KeyNext", "250", ""},
    };
    for (auto& c : cases) {
        TEdit& box = Options->KeyField(c.box);
        for (int k : c.keys)
            EXPECT_TRUE(box.UserKeyDown(k, ssCtrl | ssShift)) << "the key goes on to the box";
        EXPECT_EQ(Options->KeyField(c.field).Text(), c.code) << c.box;
        EXPECT_EQ(box.Text(), c.name) << c.box;
    }
    // "Закрытие списка" is not captured.
    Options->Edit20.UserKeyDown(kQ, 0);
    EXPECT_EQ(Options->KeyExitList.Text(), "27");
    EXPECT_EQ(Options->Edit20.Text(), "Esc");
}

TEST_F(WindowKeysTest, ACapturedKeyActsAtOnceWhileMenusKeepTheOldNameTillTheNextStart) {
    row("a.mp3");
    playRow(0);
    // Edit2 is the capture box for KeyStop, so Q replaces S as the stop key from the next key
    // press on.
    Options->Edit2.UserKeyDown(kQ, 0);
    mainKey(kS);
    EXPECT_EQ(fake.media.mode(), Mode::Playing);
    mainKey(kQ);
    EXPECT_EQ(fake.media.mode(), Mode::Stopped);
    // The caption and the hint still name S although Q now stops the track, because the names are
    // written at start-up.
    EXPECT_EQ(Plor->AA4->Caption(), "Остановить  S");
    EXPECT_EQ(Plor->BStop.Hint(), "Остановить (S)");
}

TEST_F(WindowKeysTest, ACodeFieldThatIsNoNumberBindsNothing) {
    row("a.mp3");
    playRow(0);
    // The letter S is no code, and an empty field must not match key 0. A fraction is dropped, so
    // "83.9" acts as 83, and a leading space is accepted.
    struct {
        const char* text;
        int key;
        bool stops;
    } cases[] = {{"S", kS, false}, {"", 0, false}, {"83.9", kS, true}, {" 83", kS, true}};
    for (auto& c : cases) {
        Options->KeyStop.SetText(c.text);
        // A case that stopped the track is followed by a new start, so each key press meets a
        // playing track.
        if (fake.media.mode() != Mode::Playing) Plor->BPlay.Click();
        mainKey(c.key);
        EXPECT_EQ(fake.media.mode() == Mode::Stopped, c.stops) << '"' << c.text << '"';
    }
}

TEST_F(WindowKeysTest, StartUpWritesKeyNamesIntoHintsAndMenus) {
    // Hints put the key name in brackets, and menu captions put it after two spaces. The \x65 in
    // the tray caption is a Latin e among Cyrillic letters, so retyping it as the Cyrillic letter
    // would break the comparison.
    struct {
        std::string actual, expected;
    } cases[] = {
        {Plor->BPlay.Hint(), "Воспроизведение (Space)"},
        {Plor->BPause.Hint(), "Пауза (Space)"},
        {Plor->BOptions.Hint(), "Настройки (F9)"},
        {PlayList->BExit.Hint(), "Закрыть список (Esc)"},
        {Plor->A3->Caption(), "Свернуть в тре\x65  F2"},
        {Plor->AA15->Caption(), "Повторять список  R"},
        {PlayList->C4->Caption(), "Удалить из списка  Del"},
        {PlayList->C10->Caption(), "Закрыть список  Esc"},
        {Plor->AA5->Caption(), "Начать трек заново  BkSp"},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

} // namespace zelk::test
