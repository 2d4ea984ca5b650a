#pragma once
#include "toolkit/Application.h"
#include "toolkit/Choices.h"
#include "toolkit/Edits.h"
#include "toolkit/Form.h"
#include "toolkit/Pages.h"
#include "toolkit/StdControls.h"
#include "toolkit/Timer.h"

namespace zelk {

// The options dialog. Its controls are the settings: other windows read them
// whenever they need an option.
class TOptions : public TForm {
public:
    explicit TOptions(Application& app);
    ~TOptions() override;

    TPageControl& PageControl1;
    TTabSheet& TabGeneral;
    TTabSheet& TabEvents;
    TTabSheet& TabLook;
    TTabSheet& TabControl;
    TTabSheet& TabKeys;

    // "Общие".
    TCheckBox& AddReg;
    TRadioGroup& Off;
    TPanel& Panel2;
    TDateTimePicker& Data;
    TEdit& TextMess;
    // "События".
    TGroupBox& GroupLoad;
    TCheckBox& ShowPl;
    TCheckBox& LoadPL;
    TCheckBox& AutoPlay;
    TCheckBox& TreyApp;
    TGroupBox& GroupExit;
    TCheckBox& TrackNum;
    TCheckBox& TrackPosStart;
    TCheckBox& ExitWindow;
    TRadioGroup& Radio;
    TGroupBox& GroupOpen;
    TCheckBox& StartOpenCh;
    TCheckBox& StopOpenCh;
    // "Внешний вид".
    TGroupBox& GroupColorT;
    TColorComboBox& ColorT;
    TGroupBox& GroupColorT2;
    TColorComboBox& ColorT2;
    TCheckBox& AttachPL;
    TCheckBox& IPanel;
    TCheckBox& ShowName;
    TGroupBox& GroupWindow;
    TCheckBox& HintShow;
    TCheckBox& Stayontop;
    TCheckBox& CornerCh1;
    // "Управление".
    TGroupBox& GroupTray;
    TComboBox& TrayClick;
    TCheckBox& BackScroll;
    TRadioGroup& ScrollKey;
    TGroupBox& GroupVolume;
    TLabel& LabelVolume;
    TComboBox& SoundValueEdit;
    TGroupBox& GroupRewind;
    TSpinEdit& Rewind;
    TLabel& LabelRewind;
    TGauge& SoundValue;
    // "Клавиатура".
    TCheckBox& globalUse;

    TTimer& Timer1;
};

} // namespace zelk
