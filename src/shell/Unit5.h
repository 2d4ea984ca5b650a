#pragma once
#include <memory>

#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/MediaPlayer.h"
#include "toolkit/Memo.h"
#include "toolkit/StdControls.h"

namespace zelk {

// The track properties dialog: name, folder, type and duration of the
// selected track. Created hidden at start-up and kept until the end.
class TInfoTrack : public TForm {
    // Before the controls: MediaInfo is made on it.
    std::unique_ptr<platform::MediaDevice> noDevice_; // when the platform gives none

public:
    explicit TInfoTrack(Application& app);
    ~TInfoTrack() override;

    TGroupBox& RzTabControl1; // the frame the fields lie on
    TImage& Image1;           // decoration
    TLabel& Label1;
    TMemo& Memo1; // the track's caption
    TLabel& Label2;
    TMemo& Memo2; // its folder
    TLabel& Label3;
    TMemo& Memo3; // its extension
    TLabel& Label4;
    TLabel& Label5; // its duration
    TButton& Button1;
    // The dialog's own device: opens a track only to read its length.
    TMediaPlayer& MediaInfo;

    // Fills the dialog from the play list's selected track and shows it.
    void ShowTrackProperties();
    void Button1Click();
};

} // namespace zelk
