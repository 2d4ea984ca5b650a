#pragma once
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "playlist/Unit2.h"
#include "support/PlayerFixture.h"

namespace zelk::test {

// The player with a few shortcuts for looking at the play list.
class ListFixture : public PlayerFixture {
protected:
    // Ends this run as the loop's end would and starts a new one in the same folder.
    void restart() {
        app->DestroyForms();
        start();
    }
    static std::vector<std::string> captions() {
        std::vector<std::string> out;
        auto& items = PlayList->ListView1.Items;
        for (int i = 0; i < items.Count(); ++i)
            out.push_back(items[i].Caption);
        return out;
    }
    static std::vector<std::string> paths() {
        std::vector<std::string> out;
        auto& items = PlayList->ListView1.Items;
        for (int i = 0; i < items.Count(); ++i)
            out.push_back(items[i].SubItems.at(0));
        return out;
    }
    static int selected() { return PlayList->ListView1.ItemIndex(); }
    static const std::string& counter() { return PlayList->NumTrack.Caption(); }
    static void disablePlayControls() {
        Plor->BPlay.SetEnabled(false);
        Plor->BB4->SetEnabled(false);
        Plor->BB15->SetEnabled(false);
    }
    static bool playControlsEnabled() {
        return Plor->BPlay.Enabled() && Plor->BB4->Enabled() && Plor->BB15->Enabled();
    }
    // Runs a command at the loop's boundary, where an escaping error is shown.
    void run(const std::function<void()>& command) { app->Dispatch(command); }
    void answerOpen(const std::string& path) { fake.dialogs.openAnswers.push_back({{path}}); }
    void answerSave(const std::string& path) { fake.dialogs.saveAnswers.push_back(path); }
};

} // namespace zelk::test
