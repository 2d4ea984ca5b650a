#include "options/Unit3.h"

namespace zelk {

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
      BackScroll(make<TCheckBox>("BackScroll", &TabControl)),
      ScrollKey(make<TRadioGroup>("ScrollKey", &TabControl)),
      GroupVolume(make<TGroupBox>("GroupVolume", &TabControl)),
      LabelVolume(make<TLabel>("LabelVolume", &GroupVolume)),
      SoundValueEdit(make<TComboBox>("SoundValueEdit", &GroupVolume)),
      GroupRewind(make<TGroupBox>("GroupRewind", &TabControl)),
      Rewind(make<TSpinEdit>("Rewind", &GroupRewind)),
      LabelRewind(make<TLabel>("LabelRewind", &GroupRewind)),
      SoundValue(make<TGauge>("SoundValue", &TabControl)),
      globalUse(make<TCheckBox>("globalUse", &TabKeys)),
      Timer1(make<TTimer>("Timer1", app, 1000)) {
    SetCaption("Настройки");
    SetBounds(0, 0, 398, 355);
    SetFrameless(false);
    SetFormStyle(TFormStyle::StayOnTop);
    CenterOnShow = true;
    Radio.SetItems({"Ничего не делать", "Переводить в начало", "Повторять список",
                    "Закрывать проигрыватель"});
    AutoPlay.SetEnabled(false);
    TrackNum.SetEnabled(false);
    TrackPosStart.SetEnabled(false);
}

TOptions::~TOptions() = default;

} // namespace zelk
