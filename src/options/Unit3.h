#pragma once
#include <string>

#include "toolkit/Application.h"
#include "toolkit/Choices.h"
#include "toolkit/DateTime.h"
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
    // Shown while the desktop has no tray: hiding minimizes to the taskbar then.
    TLabel& TrayHostOff;
    TCheckBox& BackScroll;
    TRadioGroup& ScrollKey;
    TGroupBox& GroupVolume;
    TLabel& LabelVolume;
    TComboBox& SoundValueEdit;
    TGroupBox& GroupRewind;
    TSpinEdit& Rewind;
    TLabel& LabelRewind;
    TGauge& SoundValue;
    // "Клавиатура": each binding has a hidden code field (the key's code as
    // decimal text, what the dispatchers compare) and a read-only name box.
    TPageControl& PageControl2;
    TTabSheet& TabWindowKeys;
    TTabSheet& TabGlobalKeys;
    TCheckBox& globalUse;
    // Shown where the desktop offers no system-wide keys (a Wayland session).
    TLabel& GlobalKeysOff;
    TEdit &KeyPlay, &KeyStop, &KeyNext, &KeyBack, &KeyOpenList, &KeySaveList, &KeyShowList,
        &KeyAddTrack, &KeyCopyTrack, &KeyDelTrack, &KeyRepiat, &KeyHideProg, &KeyOptions, &KeyRight,
        &KeyLeft, &KeyUp, &KeyDown, &KeyTrackStart, &KeyListStart, &KeyExitList, &KeyTrackInfo;
    TEdit &globalPlay, &globalStop, &globalNext, &globalBack, &globalTrackPlus, &globalTrackMinus,
        &globalSoundPlus, &globalSoundMinus, &globalHide;
    TEdit &Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8, &Edit9, &Edit10, &Edit11,
        &Edit12, &Edit13, &Edit14, &Edit15, &Edit16, &Edit17, &Edit18, &Edit19, &Edit20, &Edit21;
    TEdit &Edit22, &Edit23, &Edit24, &Edit25, &Edit35, &Edit36, &Edit37, &Edit38, &Edit26;

    TTimer& Timer1;
    // The system's long time format, in which the clock label and the alarm time are shown.
    LongTimeFormat ClockFormat = LongTimeFormat::HoursMinutesSeconds;

    // A code field or name box of the "Клавиатура" page by its name.
    TEdit& KeyField(const std::string& name);

    void AddRegClick();
    void OffClick();
    void LoadPLClick();
    void TrackNumClick();
    void RadioClick();
    void ColorTClick();
    void ColorT2Click();
    void AttachPLClick();
    void IPanelClick();
    void HintShowClick();
    void StayontopClick();
    void CornerCh1Click();
    void SoundValueEditChange();
    void Timer1Timer();
    void FormHide();
    void FormClose(TCloseAction& action);
    // Key capture of the 29 name boxes (all but Edit20): the same handler with
    // each box's two fields.
    void EditKeyDown(TEdit& codeField, TEdit& nameBox, int key);

private:
    void wireKeyCapture();
    void buildPages();
    void buildKeyPage();
    void wireColorLists();
    void wireHandlers();
    void restoreSettings();
    void writeSettings();
    // The item of SoundValueEdit that SoundValue was last set for.
    int stepItem_ = 1;
};

} // namespace zelk
