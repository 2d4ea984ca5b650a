#pragma once
#include "toolkit/Application.h"
#include "toolkit/Choices.h"
#include "toolkit/Form.h"
#include "toolkit/StdControls.h"

namespace zelk::core {
class StoredValues;
}

namespace zelk {

// The mini player: a strip that stands in for the main window. Apart from its
// volume bar it owns no logic: each button clicks the main window's button.
class TMiniPlayer : public TForm {
public:
    explicit TMiniPlayer(Application& app);
    ~TMiniPlayer() override;

    TImage& Image1; // the whole background: drag to move
    TPictureButton& BMMenu;
    TPictureButton& BMBack;
    TPictureButton& BMPlay;
    TPictureButton& BMPause;
    TPictureButton& BMStop;
    TPictureButton& BMNext;
    TGauge& SoundPos;
    TPictureButton& BEcject;
    TPictureButton& BMPlaylist;
    TPictureButton& BMHide;
    TPictureButton& BMMax;
    TPictureButton& BMExit;

    void FormCreate();
    void FormHide();
    void FormMouseWheelUp(TShiftState shift, bool& handled);
    void FormMouseWheelDown(TShiftState shift, bool& handled);
    void Image1MouseDown(TMouseButton button);
    void BMMenuClick();
    void BMMaxClick();
    void SoundPosClick();
    void SoundPosChange();

private:
    void wireHandlers();
    // Where each of its stored keys lives (the volume: the bar the user set last).
    core::StoredValues storedValues();
    void restoreSettings();
};

} // namespace zelk
