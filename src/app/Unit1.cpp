/*
 * Builds the main window: its controls, its two menus and the links from their events to the
 * window's methods. The constructor makes the controls and the concerns, lays the controls out,
 * then calls buildMenus, wireHandlers and restoreSettings in that order. From then on an event
 * travels from a control, menu item, timer or the application through a small lambda into a TPlor
 * method. The menus share their commands through kMenuPairs, so an item of the main menu and its
 * twin in the tray menu run the same method.
 */
#include "app/Unit1.h"

#include "app/Globals.h"
#include "app/ListWindow.h"
#include "app/Texts.h"
#include "core/VolumeScale.h"
#include "platform/Platform.h"
#include "settings/StaleTempFiles.h"

namespace zelk {

namespace {

void place(TControl& c, int left, int top, int width, int height) {
    c.SetBounds(left, top, width, height);
}

// Returns the control it was given, so a call can sit inside place() and set picture and bounds in
// one line. The picture's key is window and name joined by a slash, as in "Plor/Image2".
template <class T> T& picture(T& c, const char* window, const char* name) {
    c.SetPicture(std::string(window) + "/" + name);
    return c;
}

// The items of the main window's menu and of the tray menu that do the same.
struct MenuPair {
    // Pointers to members, not to items: the table is filled before any window exists, and
    // wireHandlers applies it to its own window once buildMenus has made the items.
    TMenuItem* TPlor::*main;
    TMenuItem* TPlor::*tray;
    void (TPlor::*run)();
};

// An item listed here gets its OnClick from the loop in wireHandlers. An item with no twin in the
// other menu, such as N1, A3 or B6, is wired there by hand.
const MenuPair kMenuPairs[] = {
    {&TPlor::AA1, &TPlor::BB15, &TPlor::PlayExecute},
    {&TPlor::AA2, &TPlor::BB14, &TPlor::NextExecute},
    {&TPlor::AA3, &TPlor::BB13, &TPlor::BackExecute},
    {&TPlor::AA4, &TPlor::BB12, &TPlor::StopExecute},
    {&TPlor::AA5, &TPlor::BB11, &TPlor::TrackBackExecute},
    {&TPlor::AA6, &TPlor::BB10, &TPlor::RepitListExecute},
    {&TPlor::AA7, &TPlor::BB5, &TPlor::S100Execute},
    {&TPlor::AA8, &TPlor::BB6, &TPlor::S75Execute},
    {&TPlor::AA9, &TPlor::BB7, &TPlor::S50Execute},
    {&TPlor::AA10, &TPlor::BB8, &TPlor::S25Execute},
    {&TPlor::AA11, &TPlor::BB9, &TPlor::S0Execute},
    {&TPlor::AA14, &TPlor::BB4, &TPlor::PlayListBExecute},
    {&TPlor::AA12, &TPlor::BB2, &TPlor::OpenListExecute},
    {&TPlor::AA13, &TPlor::BB1, &TPlor::SaveListExecute},
    {&TPlor::AA15, &TPlor::BB3, &TPlor::RepitExecute},
    {&TPlor::A6, &TPlor::B3, &TPlor::OptionsBExecute},
    {&TPlor::A8, &TPlor::B1, &TPlor::ExitExecute},
    {&TPlor::A5, &TPlor::B4, &TPlor::TrackInfoExecute},
    {&TPlor::A7, &TPlor::B2, &TPlor::BInfoExecute},
};

void transportButton(TPictureButton& b, int left, const char* hint) {
    // The callers step left by 30 for a width of 29, which leaves a one-pixel gap: BBack covers 2
    // to 31 and BPlay starts at 32.
    b.SetBounds(left, 63, 29, 31);
    b.SetHint(hint);
    b.SetShowHint(true);
    // The control's own name picks its picture, so renaming a transport button also changes the
    // picture it asks for.
    picture(b, "Plor", b.Name().c_str());
}

// Design state of a control the user never sees: outside the client area.
void hidden(TControl& c) {
    // Ends at -90 on both axes, so nothing of it would reach the client area even if it were made
    // visible.
    c.SetBounds(-100, -100, 10, 10);
    c.SetVisible(false);
}

// Before any window reads them: a killed player's half-written copies are cleared away.
SettingsPaths settingsPathsFor(Application& app) {
    auto paths = SettingsPaths::ForExecutable(app.Files(), app.Platform().exePath);
    RemoveStaleTempFiles(app.Files(), paths);
    return paths;
}

} // namespace

// Members are initialised in the order the class declares them, not in the order of this list.
// Panel1 has to come before TrackName and TrackTime, which take it as their parent. The concerns
// factory receives a window whose constructor is still running, so it may keep the reference but
// not use the window yet.
TPlor::TPlor(Application& app, const MainConcernsFactory& makeConcerns)
    : TForm(app, "Plor"), Paths(settingsPathsFor(app)), Image1(make<TImage>("Image1", this)),
      Image5(make<TImage>("Image5", this)), Image2(make<TImage>("Image2", this)),
      Image3(make<TImage>("Image3", this)), Image4(make<TImage>("Image4", this)),
      Image6(make<TImage>("Image6", this)), Image7(make<TImage>("Image7", this)),
      Image8(make<TImage>("Image8", this)), Image9(make<TImage>("Image9", this)),
      Panel1(make<TPanel>("Panel1", this)), TrackName(make<TMarquee>("TrackName", &Panel1)),
      TrackTime(make<TLabel>("TrackTime", &Panel1)), TrackPos(make<TGauge>("TrackPos", this)),
      SoundPos(make<TGauge>("SoundPos", this)), BBack(make<TPictureButton>("BBack", this)),
      BPlay(make<TPictureButton>("BPlay", this)), BPause(make<TPictureButton>("BPause", this)),
      BStop(make<TPictureButton>("BStop", this)), BNext(make<TPictureButton>("BNext", this)),
      BHide(make<TPictureButton>("BHide", this)), BMini(make<TPictureButton>("BMini", this)),
      BExit(make<TPictureButton>("BExit", this)), BEcject(make<TPictureButton>("BEcject", this)),
      BPlayList(make<TPictureButton>("BPlayList", this)), Loadd(make<TCheckBox>("Loadd", this)),
      CornerCh(make<TCheckBox>("CornerCh", this)), SoundVolume(make<TEdit>("SoundVolume", this)),
      BOptions(make<TButton>("BOptions", this)), BHelp(make<TButton>("BHelp", this)),
      Ring(make<TImage>("Ring", this)), Media(make<TMediaPlayer>("Media", app.Platform().media)),
      Timer1(make<TTimer>("Timer1", app, 1000)), TrackPosT(make<TTimer>("TrackPosT", app, 100)),
      TrackTimePos(make<TTimer>("TrackTimePos", app, 100)), Sleep(make<TTimer>("Sleep", app, 1000)),
      ProgramLoad(make<TTimer>("ProgramLoad", app, 1000)), Tray(make<TTrayIcon>("Tray")),
      PopupMenu1(make<TPopupMenu>("PopupMenu1")), PopupMenu2(make<TPopupMenu>("PopupMenu2")),
      concerns_(makeConcerns(*this)) {
    // Goes through concerns_ while the window is still being built, so the factory must already
    // have filled in endOfTrack; an empty pointer would fail here.
    concerns_.endOfTrack->ListenToMedia(app.Platform().loop);
    Media.OnCommandDone = [this] { FollowTransport(); };
    // A function is handed over, not a number, so the position comes from the device at the time
    // it is asked for.
    State.SetPositionSource([this] { return Media.Position(); });
    // The window.
    SetBounds(196, 107, 290, 95);
    SetColor(clSilver);
    SetFrameless(true);
    // The form sees keys before the focused control does, so the window keys work wherever the
    // focus is.
    KeyPreview = true;
    SetPopupMenu(&PopupMenu1);

    // Pictures, in the order they are stacked (the background first).
    place(picture(Image2, "Plor", "Image2"), -1, 18, 292, 77);
    // The caption strip is 18 high, and Image2 begins right below it at 18. Image1 runs from 12 to
    // 276, where Image4 takes over and ends at 290, the width of the window.
    place(picture(Image1, "Plor", "Image1"), 12, 0, 264, 18);
    place(picture(Image5, "Plor", "Image5"), 24, 0, 209, 18);
    place(picture(Image3, "Plor", "Image3"), 0, 0, 14, 18);
    place(picture(Image4, "Plor", "Image4"), 276, 0, 14, 18);
    place(picture(Image6, "Plor", "Image6"), 17, 0, 7, 18);
    place(picture(Image7, "Plor", "Image7"), 230, 0, 7, 18);
    place(picture(Image8, "Plor", "Image8"), 222, 39, 64, 26);
    place(picture(Image9, "Plor", "Image9"), 160, 72, 85, 19);

    // The two text displays.
    place(Panel1, 4, 20, 282, 20);
    Panel1.SetColor(clBlack);
    place(TrackName, 0, 0, 229, 20);
    TrackName.SetCaption(texts::PlayerName);
    TrackName.SetColor(clBlack);
    TrackName.SetFont({clSilver, -13, false, "MS Sans Serif"});
    TrackName.SetScrollDelay(30);
    // Placed inside Panel1, whose width it completes: 228 + 54 = 282.
    place(TrackTime, 228, 0, 54, 20);
    TrackTime.SetCaption(texts::ZeroTime);
    TrackTime.SetAlignment(TAlignment::Center);
    TrackTime.SetColor(clBlack);
    TrackTime.SetFont({clSilver, -15, false, "MS Sans Serif"});

    // Bars.
    place(TrackPos, 4, 48, 213, 8);
    TrackPos.SetHint("Искать");
    TrackPos.SetCursor(TCursor::HandPoint);
    // No track is open while the window is being built, so there is nothing to seek in yet.
    TrackPos.SetEnabled(false);
    place(SoundPos, 160, 84, 83, 8);
    // Set before wireHandlers gives the bar its OnChange, so this set-up cannot reach
    // SoundPosChange.
    SoundPos.SetMaxValue(FullVolume);
    SoundPos.SetHint("Громкость");
    SoundPos.SetShowHint(true);
    SoundPos.SetCursor(TCursor::HandPoint);

    // Buttons.
    transportButton(BBack, 2, "Предыдущий трек");
    transportButton(BPlay, 32, "Воспроизведение");
    transportButton(BPause, 62, texts::CaptionPause);
    transportButton(BStop, 92, "Остановить");
    transportButton(BNext, 122, "Следующий трек");
    place(picture(BHide, "Plor", "BHide"), 244, 4, 11, 10);
    BHide.SetHint("Свернуть в трей");
    place(picture(BMini, "Plor", "BMini"), 257, 4, 11, 10);
    BMini.SetHint("Мини-плеер");
    place(picture(BExit, "Plor", "BExit"), 270, 4, 11, 10);
    BExit.SetHint("Выход");
    place(picture(BEcject, "Plor", "BEcject"), 230, 45, 20, 14);
    BEcject.SetHint("Добавить трек(и)");
    BEcject.SetCursor(TCursor::HandPoint);
    place(picture(BPlayList, "Plor", "BPlayList"), 255, 45, 24, 14);
    BPlayList.SetHint("Показать список");
    BPlayList.SetCursor(TCursor::HandPoint);
    for (TPictureButton* b : {&BHide, &BMini, &BExit, &BPlayList})
        b->SetShowHint(true);

    hidden(Loadd);
    hidden(CornerCh);
    hidden(SoundVolume);
    SoundVolume.SetText("0");
    hidden(BOptions);
    BOptions.SetHint("Настройки");
    hidden(BHelp);
    BHelp.SetHint("Справка");
    place(picture(Ring, "Plor", "Ring"), 258, 73, 16, 16);
    Ring.SetHint("Будильник включён");
    // Unlike the hidden controls above, Ring already has its real place, so making it visible is
    // enough to show it.
    Ring.SetVisible(false);

    Tray.SetHint(texts::TrayDesignHint);
    Tray.PopupMenu = &PopupMenu2;
    // There for the whole run.
    Tray.SetVisible(true);

    // These three calls depend on their order: wireHandlers dereferences the item pointers that
    // buildMenus sets, and restoreSettings finds the controls, items and handlers ready.
    buildMenus();
    wireHandlers();
    restoreSettings();
    // Stored here, not called, so the work of FormCreate stays out of the constructor.
    OnCreate = [this] { FormCreate(); };
}

TPlor::~TPlor() = default;

// The last argument of Add is the parent item; without it the item goes to the top level. A parent
// must be added before its children, since its pointer is passed along: A1 is set before AA1 uses
// it.
void TPlor::buildMenus() {
    auto& m = PopupMenu1;
    A1 = &m.Add("A1", "Плеер", 58);
    AA1 = &m.Add("AA1", texts::CaptionPause, 7, A1);
    AA2 = &m.Add("AA2", "Следующий трек", 12, A1);
    AA3 = &m.Add("AA3", "Предыдущий трек", 5, A1);
    AA4 = &m.Add("AA4", "Остановить", 9, A1);
    AA4->SetDefault(true);
    A104 = &m.Add("A104", "", -1, A1);
    AA5 = &m.Add("AA5", "Начать трек заново", 31, A1);
    AA6 = &m.Add("AA6", "Начать список заново", -1, A1);
    A2 = &m.Add("A2", "Громкость", 27);
    AA7 = &m.Add("AA7", "100%", -1, A2);
    AA8 = &m.Add("AA8", "75%", -1, A2);
    AA9 = &m.Add("AA9", "50%", -1, A2);
    AA10 = &m.Add("AA10", "25%", -1, A2);
    AA11 = &m.Add("AA11", "0%", -1, A2);
    A100 = &m.Add("A100", "");
    A3 = &m.Add("A3", "Свернуть в трей", 41);
    A101 = &m.Add("A101", "");
    A4 = &m.Add("A4", "Список", 43);
    AA12 = &m.Add("AA12", "Открыть список", 0, A4);
    AA13 = &m.Add("AA13", "Сохранить список", 1, A4);
    A105 = &m.Add("A105", "", -1, A4);
    AA14 = &m.Add("AA14", "Показать список", 43, A4);
    AA15 = &m.Add("AA15", "Повторять  список", 63, A4);
    A102 = &m.Add("A102", "");
    A5 = &m.Add("A5", "Свойства", 15);
    A6 = &m.Add("A6", "Настройки", 20);
    A7 = &m.Add("A7", "О програме", 16);
    A103 = &m.Add("A103", "");
    A8 = &m.Add("A8", "Выход", 14);
    A8->SetDefault(true);
    // Set on this item alone; its twin B1 in the tray menu runs the same ExitExecute without a
    // shortcut.
    A8->SetShortCut("Ctrl+Q");

    // The numbering does not follow the main menu, so twins must be looked up in kMenuPairs: AA12
    // opens a list and belongs to BB2, while BB1 saves one and belongs to AA13.
    auto& t = PopupMenu2;
    B1 = &t.Add("B1", "Выход", 14);
    B1->SetDefault(true);
    B100 = &t.Add("B100", "");
    B2 = &t.Add("B2", "О программе", 16);
    B3 = &t.Add("B3", "Настройки", 20);
    B4 = &t.Add("B4", "Свойства", 15);
    B101 = &t.Add("B101", "");
    B5 = &t.Add("B5", "Список", 43);
    BB1 = &t.Add("BB1", "Сохранить список", 1, B5);
    BB2 = &t.Add("BB2", "Открыть список", 0, B5);
    B104 = &t.Add("B104", "", -1, B5);
    BB3 = &t.Add("BB3", "Повторять список", 47, B5);
    BB4 = &t.Add("BB4", "Показать список", 43, B5);
    B106 = &t.Add("B106", "", -1, B5);
    N1 = &t.Add("N1", "Случайный трек", -1, B5);
    B102 = &t.Add("B102", "");
    B6 = &t.Add("B6", "Развернуть", 42);
    B103 = &t.Add("B103", "");
    B7 = &t.Add("B7", "Громкость", 27);
    BB5 = &t.Add("BB5", "100%", -1, B7);
    BB6 = &t.Add("BB6", "75%", -1, B7);
    BB7 = &t.Add("BB7", "50%", -1, B7);
    BB8 = &t.Add("BB8", "25%", -1, B7);
    BB9 = &t.Add("BB9", "0%", -1, B7);
    B8 = &t.Add("B8", "Плеер", 58);
    BB10 = &t.Add("BB10", "Начать список заново", -1, B8);
    BB11 = &t.Add("BB11", "Начать трек заново", 31, B8);
    B105 = &t.Add("B105", "", -1, B8);
    BB12 = &t.Add("BB12", "Остановить", 9, B8);
    BB12->SetDefault(true);
    BB13 = &t.Add("BB13", "Предыдущий трек", 5, B8);
    BB14 = &t.Add("BB14", "Следующий трек", 12, B8);
    BB15 = &t.Add("BB15", texts::CaptionPause, 8, B8);
}

// The lambdas keep a plain pointer to this window, so it must outlive whatever can still raise
// these events.
void TPlor::wireHandlers() {
    BBack.OnClick = [this] { BackExecute(); };
    // The play and pause buttons have handlers of their own, while the menu items AA1 and BB15 run
    // PlayExecute. The other three transport buttons share their methods with the menus.
    BPlay.OnClick = [this] { BPlayClick(); };
    BPause.OnClick = [this] { BPauseClick(); };
    BStop.OnClick = [this] { StopExecute(); };
    BNext.OnClick = [this] { NextExecute(); };
    BExit.OnClick = [this] { ExitExecute(); };
    BEcject.OnClick = [this] { BEcjectClick(); };
    BPlayList.OnClick = [this] { PlayListBExecute(); };
    BOptions.OnClick = [this] { OptionsBExecute(); };
    BHide.OnClick = [this] { HideExecute(); };
    // BHelp has no operation: clicking it does nothing.
    OnKeyDown = [this](int& key, TShiftState) { FormKeyDown(key); };
    // The key is passed on by reference, so a change FormKeyUp makes to it reaches the caller; the
    // shift state is dropped.
    OnKeyUp = [this](int& key, TShiftState) { FormKeyUp(key); };

    TrackPos.OnClick = [this] { TrackPosClick(); };
    SoundPos.OnClick = [this] { SoundPosClick(); };
    SoundPos.OnChange = [this] { SoundPosChange(); };

    Timer1.OnTimer = [this] { Timer1Timer(); };
    TrackPosT.OnTimer = [this] { TrackPosTTimer(); };
    TrackTimePos.OnTimer = [this] { TrackTimePosTimer(); };
    ProgramLoad.OnTimer = [this] { ProgramLoadTimer(); };
    Sleep.OnTimer = [this] { SleepTimer(); };
    BMini.OnClick = [this] { BMiniClick(); };
    // A press is taken from Image5, which covers 24 to 233 of the caption strip; the other strip
    // pictures get no handler here.
    Image5.OnMouseDown = [this](TMouseButton b, TShiftState, int, int) { Image5MouseDown(b); };
    OnDropFiles = [](const std::vector<std::string>& paths) {
        // Looked up at the drop and not during wiring, because TrackList() throws until the
        // play-list window has been made.
        TrackList().DropOutsidePaths(paths);
    };
    OnMouseWheelUp = [this](TShiftState s, bool& handled) { FormMouseWheelUp(s, handled); };
    OnMouseWheelDown = [this](TShiftState s, bool& handled) { FormMouseWheelDown(s, handled); };

    // Gives both items of a pair the same handler. The method pointer is copied into the lambda as
    // run, so AA2 and BB14 each carry NextExecute. The 19 pairs cover 38 items, and all of them
    // must have been made by buildMenus.
    for (const MenuPair& pair : kMenuPairs)
        for (TMenuItem* TPlor::*item : {pair.main, pair.tray})
            (this->*item)->OnClick = [this, run = pair.run] { (this->*run)(); };
    N1->OnClick = [this] { RandTrackExecute(); };
    A3->OnClick = [this] { HideExecute(); };
    B6->OnClick = [this] { B6Click(); };
    Tray.OnDblClick = [this] { TrayLButtonDblClick(); };
    // The icon takes over the program's minimize and restore.
    App().OnMinimize = [this] { TrayMinimize(); };
    // This handler and the one above sit in the application object, not in a control of this
    // window, so the window has to last as long as the application can call them.
    App().OnRestore = [this] { TrayRestore(); };

    // The answer travels back through the reference: what FormCloseQuery writes to canClose is
    // what the caller reads. FormClose returns its action the same way.
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    OnClose = [this](TCloseAction& action) { FormClose(action); };
}

} // namespace zelk
