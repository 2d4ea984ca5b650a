#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "toolkit/ErrorTexts.h"
#include "toolkit/Form.h"

namespace zelk {

// Owns the windows in their creation order, the title, the run loop and the
// general error box.
class Application {
public:
    explicit Application(platform::Platform& platform);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    platform::Platform& Platform() const { return platform_; }
    // The platform's file seam; throws std::logic_error when the platform has none.
    platform::FileSystem& Files() const;

    std::string Title;
    bool ShowMainForm = true;

    // Creates a form. The reference is set before the form's constructor runs,
    // so handlers called during construction already reach it; the creation
    // handler runs after the constructor, then the form gets its peer.
    template <class F, class... Args> void CreateForm(F*& ref, Args&&... args) {
        void* raw = ::operator new(sizeof(F));
        ref = static_cast<F*>(raw);
        F* form = nullptr;
        try {
            form = new (raw) F(*this, std::forward<Args>(args)...);
        } catch (...) {
            ref = nullptr;
            ::operator delete(raw);
            throw;
        }
        adopt(std::unique_ptr<TForm>(form));
    }

    TForm* MainForm() const { return mainForm_; }
    const std::vector<std::unique_ptr<TForm>>& Forms() const { return forms_; }

    // Shows the main window (unless told not to) and runs the loop.
    int Run();
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The boundary every event passes: an error that escapes is shown with the
    // title as caption and the loop goes on.
    template <class Fn> void Dispatch(Fn&& fn) noexcept {
        ++dispatchDepth_;
        try {
            fn();
        } catch (const std::bad_alloc&) {
            ShowException(error_texts::OutOfMemory); // its own text is "std::bad_alloc"
        } catch (const std::exception& e) {
            ShowException(e.what());
        } catch (...) {
            ShowException(error_texts::UnknownError);
        }
        if (--dispatchDepth_ == 0) eventDone();
    }
    // Runs after each outermost event once its handlers are done (nothing runs
    // without an event): where what others watch (the media-player bus
    // interface) is compared with what they last saw.
    std::function<void()> OnEventDone;
    // Inside an event: what changes now is told at its end.
    bool Dispatching() const { return dispatchDepth_ > 0; }
    void ShowException(const std::string& text) noexcept;

    // Nobody is there to answer a box (the session ends): from now on what a
    // box would say goes to the platform's session end, and a box that asks
    // counts as cancelled. For good: the program is ending. What an error
    // box open now says is told too: the end of the loop closes it unread.
    void Unattended();
    bool IsUnattended() const { return unattended_; }
    // An end the user asked for: while on, an error already shown is not
    // shown again, so that each window's failing write of the same file
    // makes one box. Turning it on while on keeps what was shown.
    void EachErrorOnce(bool on);

    platform::MsgResult MessageBox(const std::string& text, const std::string& caption,
                                   platform::MsgButtons buttons, platform::MsgIcon icon);
    // A plain message with an OK button and the title as caption.
    void ShowMessage(const std::string& text);

    // Hides the whole program: every window leaves the screen but keeps its
    // Visible flag, so that Restore brings back exactly those that were shown.
    // A window shown meanwhile appears with the others at the restore. To the
    // taskbar, the main window (or the one standing in for it) stays there,
    // minimized: where no tray could bring the program back.
    enum class MinimizeTo { Tray, Taskbar };
    void Minimize(MinimizeTo to = MinimizeTo::Tray);
    void Restore();
    bool Minimized() const { return minimized_; }
    bool MinimizedToTaskbar() const { return minimized_ && toTaskbar_; }
    // Run instead of Minimize/Restore when the window system minimizes or
    // restores the program (a minimize box, a taskbar click).
    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;
    void UserMinimize();
    void UserRestore();

    // Releases the windows in reverse order of creation; a secondary window
    // still shown is hidden just before, which runs its hide handler.
    void DestroyForms();

private:
    void adopt(std::unique_ptr<TForm> form);
    platform::Platform& platform_;
    std::vector<std::unique_ptr<TForm>> forms_;
    void eventDone() noexcept;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool minimized_ = false;
    bool toTaskbar_ = false;
    bool unattended_ = false;
    bool eachErrorOnce_ = false;
    std::set<std::string> errorsShown_;
    // The texts of the error boxes open now, the innermost last.
    std::vector<std::string> errorsOpen_;
    int dispatchDepth_ = 0;
};

} // namespace zelk
