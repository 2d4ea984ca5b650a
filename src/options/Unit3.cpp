#include "options/Unit3.h"

#include <stdexcept>

#include "core/KeyBindingFields.h"
#include "core/VolumeScale.h"
#include "platform/Desktop.h"

namespace zelk {

namespace {

// Positions count from the parent's corner, so moving a group box takes its contents along.
// Returning the control lets captioned pass the result on.
template <class C> C& at(C& c, int left, int top, int width, int height) {
    c.SetBounds(left, top, width, height);
    return c;
}

template <class C>
C& captioned(C& c, const char* caption, int left, int top, int width, int height) {
    c.SetCaption(caption);
    return at(c, left, top, width, height);
}

// Check boxes are 17 pixels high, one every 20 pixels.
TCheckBox& check(TCheckBox& c, const char* caption, int left, int top, int width = 340) {
    return captioned(c, caption, left, top, width, 17);
}

} // namespace

TOptions::TOptions(Application& app)
    : TForm(app, "Options"), PageControl1(make<TPageControl>("PageControl1", this)),
      TabGeneral(make<TTabSheet>("TabGeneral", &PageControl1)),
      TabEvents(make<TTabSheet>("TabEvents", &PageControl1)),
      TabLook(make<TTabSheet>("TabLook", &PageControl1)),
      TabControl(make<TTabSheet>("TabControl", &PageControl1)),
      TabKeys(make<TTabSheet>("TabKeys", &PageControl1)),
      AddReg(make<TCheckBox>("AddReg", &TabGeneral)), Off(make<TRadioGroup>("Off", &TabGeneral)),
      Panel2(make<TPanel>("Panel2", &TabGeneral)), Data(make<TDateTimePicker>("Data", &TabGeneral)),
      TextMess(make<TEdit>("TextMess", &TabGeneral)),
      GroupLoad(make<TGroupBox>("GroupLoad", &TabEvents)),
      ShowPl(make<TCheckBox>("ShowPl", &GroupLoad)), LoadPL(make<TCheckBox>("LoadPL", &GroupLoad)),
      AutoPlay(make<TCheckBox>("AutoPlay", &GroupLoad)),
      TreyApp(make<TCheckBox>("TreyApp", &GroupLoad)),
      GroupExit(make<TGroupBox>("GroupExit", &TabEvents)),
      TrackNum(make<TCheckBox>("TrackNum", &GroupExit)),
      TrackPosStart(make<TCheckBox>("TrackPosStart", &GroupExit)),
      ExitWindow(make<TCheckBox>("ExitWindow", &GroupExit)),
      Radio(make<TRadioGroup>("Radio", &TabEvents)),
      GroupOpen(make<TGroupBox>("GroupOpen", &TabEvents)),
      StartOpenCh(make<TCheckBox>("StartOpenCh", &GroupOpen)),
      StopOpenCh(make<TCheckBox>("StopOpenCh", &GroupOpen)),
      GroupColorT(make<TGroupBox>("GroupColorT", &TabLook)),
      ColorT(make<TColorComboBox>("ColorT", &GroupColorT)),
      GroupColorT2(make<TGroupBox>("GroupColorT2", &TabLook)),
      ColorT2(make<TColorComboBox>("ColorT2", &GroupColorT2)),
      AttachPL(make<TCheckBox>("AttachPL", &TabLook)), IPanel(make<TCheckBox>("IPanel", &TabLook)),
      ShowName(make<TCheckBox>("ShowName", &TabLook)),
      GroupWindow(make<TGroupBox>("GroupWindow", &TabLook)),
      HintShow(make<TCheckBox>("HintShow", &GroupWindow)),
      Stayontop(make<TCheckBox>("Stayontop", &GroupWindow)),
      CornerCh1(make<TCheckBox>("CornerCh1", &TabLook)),
      GroupTray(make<TGroupBox>("GroupTray", &TabControl)),
      TrayClick(make<TComboBox>("TrayClick", &GroupTray)),
      TrayHostOff(make<TLabel>("TrayHostOff", &TabControl)),
      BackScroll(make<TCheckBox>("BackScroll", &TabControl)),
      ScrollKey(make<TRadioGroup>("ScrollKey", &TabControl)),
      GroupVolume(make<TGroupBox>("GroupVolume", &TabControl)),
      LabelVolume(make<TLabel>("LabelVolume", &GroupVolume)),
      SoundValueEdit(make<TComboBox>("SoundValueEdit", &GroupVolume)),
      GroupRewind(make<TGroupBox>("GroupRewind", &TabControl)),
      Rewind(make<TSpinEdit>("Rewind", &GroupRewind)),
      LabelRewind(make<TLabel>("LabelRewind", &GroupRewind)),
      SoundValue(make<TGauge>("SoundValue", &TabControl)),
      PageControl2(make<TPageControl>("PageControl2", &TabKeys)),
      TabWindowKeys(make<TTabSheet>("TabWindowKeys", &PageControl2)),
      TabGlobalKeys(make<TTabSheet>("TabGlobalKeys", &PageControl2)),
      globalUse(make<TCheckBox>("globalUse", &TabGlobalKeys)),
      GlobalKeysOff(make<TLabel>("GlobalKeysOff", &TabGlobalKeys)),
      // Code fields.
      KeyPlay(make<TEdit>("KeyPlay", &TabWindowKeys)),
      KeyStop(make<TEdit>("KeyStop", &TabWindowKeys)),
      KeyNext(make<TEdit>("KeyNext", &TabWindowKeys)),
      KeyBack(make<TEdit>("KeyBack", &TabWindowKeys)),
      KeyOpenList(make<TEdit>("KeyOpenList", &TabWindowKeys)),
      KeySaveList(make<TEdit>("KeySaveList", &TabWindowKeys)),
      KeyShowList(make<TEdit>("KeyShowList", &TabWindowKeys)),
      KeyAddTrack(make<TEdit>("KeyAddTrack", &TabWindowKeys)),
      KeyCopyTrack(make<TEdit>("KeyCopyTrack", &TabWindowKeys)),
      KeyDelTrack(make<TEdit>("KeyDelTrack", &TabWindowKeys)),
      KeyRepiat(make<TEdit>("KeyRepiat", &TabWindowKeys)),
      KeyHideProg(make<TEdit>("KeyHideProg", &TabWindowKeys)),
      KeyOptions(make<TEdit>("KeyOptions", &TabWindowKeys)),
      KeyRight(make<TEdit>("KeyRight", &TabWindowKeys)),
      KeyLeft(make<TEdit>("KeyLeft", &TabWindowKeys)), KeyUp(make<TEdit>("KeyUp", &TabWindowKeys)),
      KeyDown(make<TEdit>("KeyDown", &TabWindowKeys)),
      KeyTrackStart(make<TEdit>("KeyTrackStart", &TabWindowKeys)),
      KeyListStart(make<TEdit>("KeyListStart", &TabWindowKeys)),
      KeyExitList(make<TEdit>("KeyExitList", &TabWindowKeys)),
      KeyTrackInfo(make<TEdit>("KeyTrackInfo", &TabWindowKeys)),
      globalPlay(make<TEdit>("globalPlay", &TabGlobalKeys)),
      globalStop(make<TEdit>("globalStop", &TabGlobalKeys)),
      globalNext(make<TEdit>("globalNext", &TabGlobalKeys)),
      globalBack(make<TEdit>("globalBack", &TabGlobalKeys)),
      globalTrackPlus(make<TEdit>("globalTrackPlus", &TabGlobalKeys)),
      globalTrackMinus(make<TEdit>("globalTrackMinus", &TabGlobalKeys)),
      globalSoundPlus(make<TEdit>("globalSoundPlus", &TabGlobalKeys)),
      globalSoundMinus(make<TEdit>("globalSoundMinus", &TabGlobalKeys)),
      globalHide(make<TEdit>("globalHide", &TabGlobalKeys)),
      // Name boxes.
      Edit1(make<TEdit>("Edit1", &TabWindowKeys)), Edit2(make<TEdit>("Edit2", &TabWindowKeys)),
      Edit3(make<TEdit>("Edit3", &TabWindowKeys)), Edit4(make<TEdit>("Edit4", &TabWindowKeys)),
      Edit5(make<TEdit>("Edit5", &TabWindowKeys)), Edit6(make<TEdit>("Edit6", &TabWindowKeys)),
      Edit7(make<TEdit>("Edit7", &TabWindowKeys)), Edit8(make<TEdit>("Edit8", &TabWindowKeys)),
      Edit9(make<TEdit>("Edit9", &TabWindowKeys)), Edit10(make<TEdit>("Edit10", &TabWindowKeys)),
      Edit11(make<TEdit>("Edit11", &TabWindowKeys)), Edit12(make<TEdit>("Edit12", &TabWindowKeys)),
      Edit13(make<TEdit>("Edit13", &TabWindowKeys)), Edit14(make<TEdit>("Edit14", &TabWindowKeys)),
      Edit15(make<TEdit>("Edit15", &TabWindowKeys)), Edit16(make<TEdit>("Edit16", &TabWindowKeys)),
      Edit17(make<TEdit>("Edit17", &TabWindowKeys)), Edit18(make<TEdit>("Edit18", &TabWindowKeys)),
      Edit19(make<TEdit>("Edit19", &TabWindowKeys)), Edit20(make<TEdit>("Edit20", &TabWindowKeys)),
      Edit21(make<TEdit>("Edit21", &TabWindowKeys)), Edit22(make<TEdit>("Edit22", &TabGlobalKeys)),
      Edit23(make<TEdit>("Edit23", &TabGlobalKeys)), Edit24(make<TEdit>("Edit24", &TabGlobalKeys)),
      Edit25(make<TEdit>("Edit25", &TabGlobalKeys)), Edit35(make<TEdit>("Edit35", &TabGlobalKeys)),
      Edit36(make<TEdit>("Edit36", &TabGlobalKeys)), Edit37(make<TEdit>("Edit37", &TabGlobalKeys)),
      Edit38(make<TEdit>("Edit38", &TabGlobalKeys)), Edit26(make<TEdit>("Edit26", &TabGlobalKeys)),
      Timer1(make<TTimer>("Timer1", app, 1000)) {
    SetCaption("Настройки");
    SetBounds(0, 0, 398, 355);
    SetFrameless(false);
    SetFormStyle(TFormStyle::StayOnTop);
    CenterOnShow = true;

    buildPages();
    buildKeyPage();
    wireColorLists();
    wireHandlers();
    // The controls start in their design state; reading the stored values runs
    // the handlers of the check boxes and radio groups that change.
    restoreSettings();
    // The clock runs from creation until the end, shown or not.
    Timer1.SetEnabled(true);
}

// The body runs before the members are destroyed, so the handlers that Hide sets off can still
// read every control while writing the settings.
TOptions::~TOptions() {
    // Still shown at the end: hiding it writes the settings once more.
    if (Visible()) App().Dispatch([this] { Hide(); });
}

void TOptions::buildPages() {
    at(PageControl1, 4, 4, 390, 347);
    const std::pair<TTabSheet*, const char*> pages[] = {{&TabGeneral, "Общие"},
                                                        {&TabEvents, "События"},
                                                        {&TabLook, "Внешний вид"},
                                                        {&TabControl, "Управление"},
                                                        {&TabKeys, "Клавиатура"}};
    for (auto [page, caption] : pages)
        captioned(*page, caption, 4, 24, 382, 319);
    PageControl1.SetActivePageIndex(0);

    // "Общие".
    check(AddReg, "Загружать программу при старте Windows", 12, 12);
    captioned(Off, "Выполнить по таймеру", 8, 40, 366, 200);
    Off.SetItems({"Ничего", "Начать воспроизведение", "Остановить воспроизведение",
                  "Закрыть проигрыватель", "Выключить компьютер", "Показывать сообщение"});
    Off.SetItemIndex(0);
    // The clock, the time and the text sit in the right half of the group.
    at(Panel2, 224, 64, 136, 24);
    Panel2.SetAlignment(TAlignment::Center);
    TFontStyle bold = Panel2.Font();
    bold.bold = true;
    Panel2.SetFont(bold);
    at(Data, 224, 100, 136, 22);
    at(TextMess, 224, 134, 136, 22);
    TextMess.SetText("Текст сообщения");

    // "События".
    captioned(GroupLoad, "При загрузке программы", 4, 6, 380, 96);
    check(ShowPl, "Показывать окно списка при загрузке", 10, 18);
    check(LoadPL, "Загружать список треков автоматически", 10, 38);
    check(AutoPlay, "Начать воспроизведение автоматически", 10, 58);
    check(TreyApp, "Сворачивать в трей", 10, 78);
    AutoPlay.SetEnabled(false);
    captioned(GroupExit, "При выходе из программы", 4, 108, 380, 76);
    check(TrackNum, "Сохранять номер последнего трека", 10, 18);
    check(TrackPosStart, "Сохранять последнею позичию трека", 10, 38);
    check(ExitWindow, "Подтверждение перед выходом", 10, 58);
    TrackNum.SetEnabled(false);
    TrackPosStart.SetEnabled(false);
    // Side by side, the end-of-list group and the list-opening group take the
    // page's whole width: their captions need it.
    captioned(Radio, "При окончании списка", 4, 190, 176, 112);
    Radio.SetItems(
        {"Ничего не делать", "Переводить в начало", "Повторять список", "Закрывать проигрыватель"});
    captioned(GroupOpen, "При открытии списка", 184, 190, 200, 112);
    check(StartOpenCh, "Начинать воспроизведение", 6, 24, 192);
    check(StopOpenCh, "Останавливать воспроизведение", 6, 48, 192);

    // "Внешний вид".
    captioned(GroupColorT, "Цвет бегущей строки", 8, 6, 180, 52);
    at(ColorT, 8, 20, 164, 22);
    captioned(GroupColorT2, "Цвет таймера", 194, 6, 180, 52);
    at(ColorT2, 8, 20, 164, 22);
    check(AttachPL, "Прикрепить список к плееру", 12, 68);
    check(IPanel, "Неотображение иконки на панели задач", 12, 90);
    check(ShowName, "Показывать полное имя трека", 12, 112);
    captioned(GroupWindow, "Окно проигрывателя", 8, 138, 366, 60);
    check(HintShow, "Показывать подсказки", 10, 18);
    check(Stayontop, "Поверх всех окон", 10, 38);
    check(CornerCh1, "Закруглить углы", 12, 206);
    CornerCh1.SetVisible(false);

    // "Управление".
    // The tray action list is as wide as its longest item needs, over the page's width.
    captioned(GroupTray, "Двойной клик в трее", 8, 6, 366, 52);
    at(TrayClick, 8, 20, 220, 22);
    TrayClick.SetItems({"Нечего", "Развернуть", "Воспроизвести\\Приостановить", "Следующий трек",
                        "Предыдущий трек", "Остановить", "Выкл.\\Вкл Звук", "Закрыть"});
    check(BackScroll, "Обратное направление колеса", 12, 182);
    // Said here once, under the tray's own group and the rest of the page.
    captioned(TrayHostOff, "Области уведомлений нет: окно сворачивается на панель задач", 8, 212,
              366, 13);
    TrayHostOff.SetVisible(false);
    captioned(ScrollKey, "Колесо", 194, 64, 180, 64);
    ScrollKey.SetItems({"Громкость", "Перемотка"});
    ScrollKey.SetItemIndex(0);
    captioned(GroupVolume, "Громкость", 8, 64, 180, 52);
    captioned(LabelVolume, "Увеличить на", 8, 24, 72, 13);
    at(SoundValueEdit, 84, 20, 88, 22);
    SoundValueEdit.SetItems({"5%", "10%", "25%"});
    SoundValueEdit.SetItemIndex(1);
    captioned(GroupRewind, "Перемотка", 8, 122, 180, 52);
    at(Rewind, 8, 20, 60, 22);
    Rewind.SetRange(0, 100);
    Rewind.SetIncrement(1);
    Rewind.SetValue(10);
    captioned(LabelRewind, "в секундах", 76, 24, 96, 13);
    // A store for the volume step, never shown.
    at(SoundValue, -100, -100, 10, 10);
    SoundValue.SetVisible(false);
    SoundValue.SetMaxValue(FullVolume);
    SoundValue.SetProgress(3268);
}

// Lays out the key bindings from the WindowKeyFields and GlobalKeyFields tables. A new entry there
// also needs its two edits created in the constructor under the same names, otherwise KeyField
// throws while the dialog is being built.
void TOptions::buildKeyPage() {
    at(PageControl2, 4, 4, 374, 311);
    captioned(TabWindowKeys, "Общие", 4, 24, 366, 283);
    captioned(TabGlobalKeys, "Глобальные", 4, 24, 366, 283);
    PageControl2.SetActivePageIndex(0);
    check(globalUse, "Использовать глобальные клавиши", 8, 8, 340);

    // Each row: the label, then the name box; the code field is never shown.
    auto row = [this](TTabSheet& page, const KeyBindingField& f, int left, int top) {
        // The label has no member of its own; the page makes it. The prefix gives "LabelEdit1"
        // beside "Edit1", so a search for the name box cannot meet the label.
        auto& label = page.make<TLabel>(std::string("Label") + f.nameBox, &page);
        captioned(label, f.label, left, top + 4, 112, 13);
        TEdit& name = KeyField(f.nameBox);
        at(name, left + 114, top, 62, 20);
        // Typing is blocked because the name must agree with the code in the hidden field; a typed
        // name would change the text and leave the binding as it was.
        name.SetReadOnly(true);
        name.SetText(f.defaultName);
        TEdit& code = KeyField(f.codeField);
        // Though out of sight, this field holds the binding itself as text. It is saved and
        // restored like the visible box, so both halves of a pair have to be set together.
        at(code, -100, -100, 10, 10);
        code.SetVisible(false);
        code.SetText(f.defaultCode);
    };
    // Two columns of rows on the window keys, one column below the check box on
    // the global ones.
    for (size_t i = 0; i < WindowKeyFields.size(); ++i)
        row(TabWindowKeys, WindowKeyFields[i], i < 11 ? 6 : 186,
            8 + 24 * static_cast<int>(i < 11 ? i : i - 11));
    // A ninth row would start at 226 and end at 246, clear of the note at 262; a tenth would run
    // into it.
    for (size_t i = 0; i < GlobalKeyFields.size(); ++i)
        row(TabGlobalKeys, GlobalKeyFields[i], 6, 34 + 24 * static_cast<int>(i));
    // Said here once, below the rows; the media keys still come through MPRIS.
    captioned(GlobalKeysOff, "Глобальные клавиши недоступны в сеансе Wayland", 8, 262, 350, 13);
    // Decided once, when the dialog is built: the note shows only if the platform offers no hot
    // key service.
    GlobalKeysOff.SetVisible(App().Platform().hotKeys == nullptr);
}

// Finds an edit by component name for the binding tables, the settings and the hints. A name that
// leads to no TEdit is a mistake in a table, so it throws instead of returning something the
// callers would have to test.
TEdit& TOptions::KeyField(const std::string& name) {
    if (auto* edit = dynamic_cast<TEdit*>(FindComponent(name))) return *edit;
    throw std::logic_error("No key field " + name);
}

void TOptions::wireHandlers() {
    AddReg.OnClick = [this] { AddRegClick(); };
    Off.OnClick = [this] { OffClick(); };
    LoadPL.OnClick = [this] { LoadPLClick(); };
    TrackNum.OnClick = [this] { TrackNumClick(); };
    Radio.OnClick = [this] { RadioClick(); };
    AttachPL.OnClick = [this] { AttachPLClick(); };
    IPanel.OnClick = [this] { IPanelClick(); };
    HintShow.OnClick = [this] { HintShowClick(); };
    Stayontop.OnClick = [this] { StayontopClick(); };
    CornerCh1.OnClick = [this] { CornerCh1Click(); };
    SoundValueEdit.OnChange = [this] { SoundValueEditChange(); };
    Timer1.OnTimer = [this] { Timer1Timer(); };
    // A tray may have come or gone since the dialog was last shown.
    OnShow = [this] { TrayHostOff.SetVisible(!App().Platform().desktop.trayHostPresent()); };
    OnHide = [this] { FormHide(); };
    OnClose = [this](TCloseAction& action) { FormClose(action); };
    wireKeyCapture();
}

} // namespace zelk
