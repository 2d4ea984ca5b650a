#include <string>
#include <utility>
#include <vector>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "platform/Desktop.h"
#include "platform/FileSystem.h"
#include "playlist/ListType.h"
#include "playlist/Unit2.h"
#include "settings/ConfigIni.h"

namespace zelk {

void TPlor::FormCreate() {
    DoubleBuffered = true;
    SetRoundRegion(11);
    for (TMenuItem* sep :
         {A100, A101, A102, A103, A104, A105, B100, B101, B102, B103, B104, B105, B106})
        sep->SetCaption("-");
    ApplyVolume();
    ProgramLoad.SetEnabled(true);
}

// The deferred start-up: runs once, from the loop, after all six windows exist.
void TPlor::ProgramLoadTimer() {
    // Whatever fails below, the start-up does not run again; off at once, as a
    // box opened below keeps the loop (and so this timer) running.
    ProgramLoad.SetEnabled(false);

    RegisterHotKeys();
    ShowKeyNames();
    App().Platform().desktop.setSkipTaskbar(Options->IPanel.Checked());
    if (Options->ShowPl.Checked()) PlayList->Show();
    if (Options->TreyApp.Checked()) {
        PlayList->Close();
        TrayMinimize();
    }
    // Files written with fsync and two helpers started: after the first map,
    // which does not need them.
    RegisterListType(App());
    // A failure there is reported and the given paths are still opened.
    App().Dispatch([this] { restoreLastSession(); });
    // What was given meanwhile is held in givenPaths_.
    OpenGivenPaths({});
}

void TPlor::OpenGivenPaths(const std::vector<std::string>& paths, std::size_t leftOut) {
    givenPaths_.insert(givenPaths_.end(), paths.begin(), paths.end());
    givenLeftOut_ += leftOut;
    if (ProgramLoad.Enabled() || openingGiven_) return;
    openingGiven_ = true;
    // Whatever comes while a batch's box is open waits for it; the nesting
    // stays one deep however many later starts come.
    while (!givenPaths_.empty() || givenLeftOut_ > 0) {
        const std::vector<std::string> batch = std::exchange(givenPaths_, {});
        const std::size_t left = std::exchange(givenLeftOut_, 0);
        App().Dispatch([&] { openGivenBatch(batch, left); });
    }
    openingGiven_ = false;
}

void TPlor::openGivenBatch(const std::vector<std::string>& paths, std::size_t leftOut) {
    if (leftOut > 0)
        App().ShowException("Передано слишком много файлов за раз: не добавлено " +
                            std::to_string(leftOut) + '.');
    const int first = PlayList->AddOutsidePaths(paths);
    if (first < 0) return;
    // The first of them plays, not a paused track again.
    if (Media.Mode() == TMPModes::Paused) BStop.Click();
    PlayList->ListView1.SetItemIndex(first);
    BPlay.Click();
}

void TPlor::restoreLastSession() {
    bool loaded = false;
    if (Loadd.Checked() && App().Files().status(Paths.quickSave)) {
        // An unreadable list is reported and the start-up goes on without it.
        App().Dispatch([&loaded] { loaded = PlayList->LoadQuickSave(); });
    }
    if (!loaded || PlayList->ListView1.Items.Count() == 0) return;

    auto config = ReadConfigIni(App().Files(), Paths.config);
    if (!config) return;
    const int count = PlayList->ListView1.Items.Count();
    if (Options->TrackNum.Checked() && config->index && *config->index < count)
        PlayList->ListView1.SetItemIndex(*config->index < 0 ? -1
                                                            : static_cast<int>(*config->index));
    // With the saved number asked for but not readable, or no row of the list,
    // there is no track to play: a damaged record restores nothing that
    // depends on it, and says nothing.
    const bool trackKnown = !Options->TrackNum.Checked() ||
                            (config->index && *config->index >= 0 && *config->index < count);
    if (Options->AutoPlay.Checked() && trackKnown) {
        if (!Options->TrackNum.Checked()) PlayList->ListView1.SetItemIndex(0);
        BPlay.Click();
    }
    if (Options->TrackPosStart.Checked() && config->length && config->position &&
        *config->length == TrackPos.MaxValue()) {
        Media.SetPosition(*config->position);
        Media.Play();
    }
}

} // namespace zelk
