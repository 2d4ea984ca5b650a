/*
 * Plays scripted player sessions from start to shutdown and compares the settings file they leave,
 * byte for byte, with a recorded copy. A Session pairs an optional starting file with a callable
 * that drives the windows, and run() loads the player, calls it, destroys the forms and reads the
 * result. The sessions share one fixture and one settings path, so the loop drops the application
 * and deletes the file after each of them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "list_fixture.h"
#include "shell/Unit6.h"
#include "toolkit/DateTime.h"

namespace zelk::test {

// The settings file's exact bytes after a few whole sessions, against files
// recorded before the windows' keys moved into one table. Run with
// ZELK_RECORD_SETTINGS=1 to write the files anew (and review the diff).
namespace {

std::string recorded(const std::string& name) {
    return std::string(ZELK_UNIT_FIXTURES_DIR) + "/ini/" + name + ".ini";
}

std::string slurp(const std::string& path) {
    // Binary mode keeps CR LF as it is. A file that cannot be opened gives an empty string, so a
    // missing recording shows up as a failed comparison.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Session {
    // Also names the recorded file, so it must be unique and fit for a file name.
    const char* name;
    const char* before; // the file before the first start, or nullptr
    std::function<void()> steps;
};

void changeOptions() {
    auto& o = *Options;
    // The same command opens the options window here and closes it on the last line. Closing
    // writes the batch, so the changes have to come in between.
    Plor->OptionsBExecute();
    o.Stayontop.UserClick();
    o.LoadPL.UserClick();
    o.TrackNum.UserClick();
    o.HintShow.UserClick();
    o.Radio.SetItemIndex(2);
    o.ColorT.UserSelect(5);
    o.ColorT2.UserSelect(3);
    o.Rewind.SetValue(25);
    o.TextMess.SetText("Подъём");
    o.Data.SetDateTime(*EncodeDateTime({2023, 12, 31, 7, 30, 0, 0}));
    o.SoundValueEdit.UserSelect(2);
    o.KeyStop.SetText("81");
    o.Edit2.SetText("Q");
    o.globalNext.SetText("110");
    o.Edit24.SetText("Num .");
    Plor->OptionsBExecute();
}

} // namespace

class SettingsBytesTest : public ListFixture {
protected:
    void run(const Session& s) {
        if (s.before) writeFile(iniPath(), s.before);
        startAndLoad();
        s.steps();
        // A window still shown writes its keys while it is destroyed, so the file is complete only
        // after this.
        app->DestroyForms();
        const std::string bytes = readFile(iniPath());
        if (std::getenv("ZELK_RECORD_SETTINGS")) {
            std::ofstream(recorded(s.name), std::ios::binary) << bytes;
            return;
        }
        EXPECT_EQ(bytes, slurp(recorded(s.name))) << s.name;
    }
};

TEST_F(SettingsBytesTest, WholeSessionsWriteTheRecordedBytes) {
    const Session sessions[] = {
        {"default_start", nullptr, [] { Plor->UserClose(); }},
        {"changed_options", nullptr,
         [] {
             changeOptions();
             Plor->UserClose();
         }},
        {"volumes", nullptr,
         [] {
             Plor->S75Execute();
             Plor->MuteToggle();
             Plor->BMini.Click();
             MiniPlayer->SoundPos.SetProgress(5000);
             MiniPlayer->BMMax.UserClick();
             Plor->SoundPos.SetProgress(40000);
             Plor->UserClose();
         }},
        {"places", nullptr,
         [] {
             Plor->SetBounds(123, 321, Plor->Width(), Plor->Height());
             PlayList->Show();
             PlayList->SetBounds(77, 88, PlayList->Width(), PlayList->Height());
             // Hiding writes the position, so the bounds are set before it.
             PlayList->Hide();
             Plor->BMini.Click();
             MiniPlayer->SetBounds(5, 6, MiniPlayer->Width(), MiniPlayer->Height());
             // Left in mini mode: the mini player's batch comes last.
             MiniPlayer->BMExit.UserClick();
         }},
        {"session_end_over_a_hand_edited_file",
         "; mine\n[plor]\ntop=300\nLEFT=0x20\n[Extra]\nKeep=this\n[KeyPlay]\nText=80\n"
         "[Edit1]\nText=P\n[Ring]\nHint=старый\n",
         [] {
             Plor->Ring.SetVisible(true);
             Plor->Sleep.SetEnabled(true);
             Plor->BHide.SetShowHint(false);
             // Neither is written at a session end.
             Plor->Ring.SetHint("новый");
             Plor->CornerCh.SetChecked(true);
             Plor->SessionEnding();
         }},
    };
    for (const auto& s : sessions) {
        SCOPED_TRACE(s.name);
        run(s);
        app.reset();
        std::remove(iniPath().c_str());
    }
}

} // namespace zelk::test
