#include "wiring/StartUp.h"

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

void StartUp::FormCreate() {
    TPlor& w = plor_;
    w.DoubleBuffered = true;
    w.SetRoundRegion(11);
    for (TMenuItem* sep : {w.A100, w.A101, w.A102, w.A103, w.A104, w.A105, w.B100, w.B101, w.B102,
                           w.B103, w.B104, w.B105, w.B106})
        sep->SetCaption("-");
    w.ApplyVolume();
    w.ProgramLoad.SetEnabled(true);
}

// The deferred start-up: runs once, from the loop, after all six windows exist.
void StartUp::ProgramLoadTimer() {
    // Whatever fails below, the start-up does not run again; off at once, as a
    // box opened below keeps the loop (and so this timer) running.
    plor_.ProgramLoad.SetEnabled(false);

    plor_.RegisterHotKeys();
    plor_.ShowKeyNames();
    plor_.App().Platform().desktop.setSkipTaskbar(Options->IPanel.Checked());
    if (Options->ShowPl.Checked()) PlayList->Show();
    if (Options->TreyApp.Checked()) {
        PlayList->Close();
        plor_.TrayMinimize();
    }
    // Files written with fsync and two helpers started: after the first map,
    // which does not need them.
    RegisterListType(plor_.App());
    // A failure there is reported and the given paths are still opened.
    plor_.App().Dispatch([this] { restoreLastSession(); });
    // What was given meanwhile is held in givenPaths_.
    OpenGivenPaths({}, 0);
}

void StartUp::OpenGivenPaths(const std::vector<std::string>& paths, std::size_t leftOut) {
    givenPaths_.insert(givenPaths_.end(), paths.begin(), paths.end());
    givenLeftOut_ += leftOut;
    if (plor_.ProgramLoad.Enabled() || openingGiven_) return;
    openingGiven_ = true;
    // Whatever comes while a batch's box is open waits for it; the nesting
    // stays one deep however many later starts come.
    while (!givenPaths_.empty() || givenLeftOut_ > 0) {
        const std::vector<std::string> batch = std::exchange(givenPaths_, {});
        const std::size_t left = std::exchange(givenLeftOut_, 0);
        plor_.App().Dispatch([&] { openGivenBatch(batch, left); });
    }
    openingGiven_ = false;
}

void StartUp::openGivenBatch(const std::vector<std::string>& paths, std::size_t leftOut) {
    if (leftOut > 0)
        plor_.App().ShowException("Передано слишком много файлов за раз: не добавлено " +
                                  std::to_string(leftOut) + '.');
    const int first = PlayList->AddOutsidePaths(paths);
    if (first < 0) return;
    // The first of them plays, not a paused track again.
    if (plor_.Media.Mode() == TMPModes::Paused) plor_.BStop.Click();
    PlayList->ListView1.SetItemIndex(first);
    plor_.BPlay.Click();
}

void StartUp::restoreLastSession() {
    TPlor& w = plor_;
    bool loaded = false;
    if (w.Loadd.Checked() && w.App().Files().status(w.Paths.quickSave)) {
        // An unreadable list is reported and the start-up goes on without it.
        w.App().Dispatch([&loaded] { loaded = PlayList->LoadQuickSave(); });
    }
    if (!loaded || PlayList->ListView1.Items.Count() == 0) return;

    auto config = ReadConfigIni(w.App().Files(), w.Paths.config);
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
        w.BPlay.Click();
    }
    if (Options->TrackPosStart.Checked() && config->length && config->position &&
        *config->length == w.TrackPos.MaxValue()) {
        w.Media.SetPosition(*config->position);
        w.Media.Play();
    }
}

} // namespace zelk
