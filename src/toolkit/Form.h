#pragma once
#include <functional>
#include <string>

#include "toolkit/Control.h"

namespace zelk {

class Application;

enum class TCloseAction { None, Hide, Free, Minimize };
enum class TFormStyle { Normal, StayOnTop };

using TCloseEvent = std::function<void(TCloseAction&)>;
using TCloseQueryEvent = std::function<void(bool& canClose)>;
using TWheelEvent = std::function<void(TShiftState, bool& handled)>;

// A top-level window. Shown and hidden, never destroyed before the end.
class TForm : public TControl {
public:
    TForm(Application& app, std::string name);
    ~TForm() override;

    Application& App() const { return app_; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);

    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Shows OnShow on becoming visible and OnHide on becoming hidden, after the flag changed.
    void SetVisible(bool v) override;
    // On the screen: visible while the program is not minimized.
    bool Showing() const;
    // Minimized on the taskbar: the program is minimized there and this is
    // its shown main window, or the one standing in for the hidden main window.
    bool Iconified() const;
    // The program was minimized or restored: the peer shows or hides the window.
    void ShowingChanged() { notify(Prop::Visible); }
    // Close query, close handler, then hide (or end the program for the main window).
    void Close();
    bool CloseQuery();

    TFormStyle FormStyle() const { return style_; }
    void SetFormStyle(TFormStyle s);
    bool Frameless() const { return frameless_; }
    void SetFrameless(bool v);
    // Corner ellipse of a rounded-rectangle window region; 0 for a plain rectangle.
    int RegionCorner() const { return regionCorner_; }
    void SetRoundRegion(int cornerEllipse);
    bool DoubleBuffered = false;
    bool KeyPreview = false;
    // Placed at the centre of the screen each time it is shown.
    bool CenterOnShow = false;
    // Stands in for the main window while that is hidden (the mini player):
    // it has the program's taskbar entry then; every other window has none.
    bool StandsInForMain = false;

    // Asks the window system to move the window with the mouse until the button
    // is released, as from a caption bar.
    void StartSystemMove() {
        if (StartMoveHook) StartMoveHook();
    }
    std::function<void()> StartMoveHook;
    // Brings the window to the front, restoring it when minimised.
    void BringToFront();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TWheelEvent OnMouseWheelDown;
    TWheelEvent OnMouseWheelUp;
    // Files dropped anywhere on the window; with none set it takes no drops.
    TDropFilesEvent OnDropFiles;

    // Keys from the peer, with the control that has the focus (or none). With
    // KeyPreview the form sees them first; zero swallows them. Returns the key
    // that remains for the focused control.
    int UserKeyDown(int key, TShiftState s);
    int UserKeyUp(int key, TShiftState s);
    void UserWheel(bool down, TShiftState s);
    void UserDropFiles(const std::vector<std::string>& paths);
    // The window system's close box.
    void UserClose() { Close(); }
    // The window system minimized the window: the whole program goes.
    void UserMinimized();
    // The window system restored the window of a minimized program.
    void UserRestored();
    // The window system moved the window.
    void UserMoved(int left, int top);

private:
    Application& app_;
    std::string caption_;
    TFormStyle style_ = TFormStyle::Normal;
    bool frameless_ = true;
    int regionCorner_ = 0;
};

} // namespace zelk
