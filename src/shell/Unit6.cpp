#include "shell/Unit6.h"

#include <utility>

#include "app/Globals.h"
#include "app/PlayerCommands.h"
#include "app/Unit1.h"
#include "core/StoredValues.h"
#include "core/VolumeScale.h"
#include "playlist/Unit2.h"
#include "toolkit/IniFile.h"

namespace zelk {

namespace {

struct Place {
    int left, top, width, height;
};

} // namespace

TMiniPlayer::TMiniPlayer(Application& app)
    : TForm(app, "MiniPlayer"), Image1(make<TImage>("Image1", this)),
      BMMenu(make<TPictureButton>("BMMenu", this)), BMBack(make<TPictureButton>("BMBack", this)),
      BMPlay(make<TPictureButton>("BMPlay", this)), BMPause(make<TPictureButton>("BMPause", this)),
      BMStop(make<TPictureButton>("BMStop", this)), BMNext(make<TPictureButton>("BMNext", this)),
      SoundPos(make<TGauge>("SoundPos", this)), BEcject(make<TPictureButton>("BEcject", this)),
      BMPlaylist(make<TPictureButton>("BMPlaylist", this)),
      BMHide(make<TPictureButton>("BMHide", this)), BMMax(make<TPictureButton>("BMMax", this)),
      BMExit(make<TPictureButton>("BMExit", this)) {
    SetBounds(200, 110, 331, 25);
    SetFrameless(true);
    StandsInForMain = true;

    Image1.SetBounds(0, 0, 331, 25);
    Image1.SetPicture("MiniPlayer/Image1");
    // The row of buttons from left to right; the volume bar sits between BMNext and BEcject.
    const std::pair<TPictureButton*, Place> buttons[] = {
        {&BMMenu, {6, 4, 11, 10}},    {&BMBack, {24, 3, 21, 19}},      {&BMPlay, {47, 3, 21, 19}},
        {&BMPause, {69, 3, 21, 19}},  {&BMStop, {91, 3, 21, 19}},      {&BMNext, {114, 3, 21, 19}},
        {&BEcject, {225, 9, 16, 11}}, {&BMPlaylist, {244, 9, 16, 11}}, {&BMHide, {290, 4, 11, 10}},
        {&BMMax, {302, 4, 11, 10}},   {&BMExit, {314, 4, 11, 10}},
    };
    for (auto& [button, at] : buttons) {
        button->SetBounds(at.left, at.top, at.width, at.height);
        button->SetPicture("MiniPlayer/" + button->Name());
    }
    SoundPos.SetBounds(168, 15, 49, 7);
    SoundPos.SetMaxValue(FullVolume);
    SoundPos.SetCursor(TCursor::HandPoint);

    wireHandlers();
    restoreSettings();
    OnCreate = [this] { FormCreate(); };
}

TMiniPlayer::~TMiniPlayer() = default;

void TMiniPlayer::wireHandlers() {
    // The player's commands act as the main window's buttons, even while those are disabled.
    BMBack.OnClick = [] { Player().PreviousTrack(); };
    BMStop.OnClick = [] { Player().StopPlaying(); };
    BMNext.OnClick = [] { Player().NextTrack(); };
    // Play starts the selected row and Pause only toggles: neither is the
    // mode-driven play/pause command, so they stay the main window's buttons.
    BMPlay.OnClick = [] { Plor->BPlay.Click(); };
    BMPause.OnClick = [] { Plor->BPause.Click(); };
    BEcject.OnClick = [] { Plor->BEcject.Click(); };
    BMPlaylist.OnClick = [] { Plor->BPlayList.Click(); };
    BMHide.OnClick = [] { Plor->BHide.Click(); };
    BMExit.OnClick = [] { Plor->BExit.Click(); };
    BMMenu.OnClick = [this] { BMMenuClick(); };
    BMMax.OnClick = [this] { BMMaxClick(); };
    SoundPos.OnClick = [this] { SoundPosClick(); };
    SoundPos.OnChange = [this] { SoundPosChange(); };
    Image1.OnMouseDown = [this](TMouseButton b, TShiftState, int, int) { Image1MouseDown(b); };
    // Files dropped on it go to the list, as on the main window.
    OnDropFiles = [](const std::vector<std::string>& paths) { PlayList->DropOutsidePaths(paths); };
    OnMouseWheelUp = [this](TShiftState s, bool& handled) { FormMouseWheelUp(s, handled); };
    OnMouseWheelDown = [this](TShiftState s, bool& handled) { FormMouseWheelDown(s, handled); };
    OnHide = [this] { FormHide(); };
}

core::StoredValues TMiniPlayer::storedValues() {
    namespace keys = core::keys;
    core::StoredValues v;
    v.number(
        keys::MiniPlayerTop, [this] { return Top(); }, [this](int x) { SetTop(x); });
    v.number(
        keys::MiniPlayerLeft, [this] { return Left(); }, [this](int x) { SetLeft(x); });
    // The same key as the main window's volume, written after it at the end: the bar the
    // user set last is the one kept.
    v.number(
        keys::Volume,
        [this] {
            return Plor->LastVolumeBar == TPlor::VolumeBar::Mini ? SoundPos.Progress()
                                                                 : Plor->SoundPos.Progress();
        },
        [this](int x) { SoundPos.SetProgress(x); });
    // Written while the window is being hidden, when its visibility is already cleared.
    v.flag(
        keys::MiniPlayerVisible, [this] { return Visible(); },
        [this](bool shown) {
            // A first start (no key yet) shows the main window alone.
            if (shown) Show();
        });
    v.flag(keys::PlorVisible, [] { return Plor->Visible(); });
    return v;
}

// Read last of all windows: the bar sets the output level again, and the window
// comes up at once only when stored as shown (its hide always stores 0).
void TMiniPlayer::restoreSettings() {
    TIniFile ini(App().Files(), Plor->Paths.ini);
    storedValues().read(ini, core::MiniPlayerReadKeys());
}

void TMiniPlayer::FormCreate() {
    DoubleBuffered = true;
    SetRoundRegion(11);
}

void TMiniPlayer::FormHide() {
    TIniFile ini(App().Files(), Plor->Paths.ini);
    storedValues().write(ini, core::MiniPlayerHideKeys());
    ini.UpdateFile();
}

} // namespace zelk
