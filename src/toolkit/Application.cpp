#include "toolkit/Application.h"

#include <stdexcept>

#include "platform/EventLoop.h"
#include "platform/Renderer.h"
#include "platform/SessionEnd.h"

namespace zelk {

Application::Application(platform::Platform& platform) : platform_(platform) {}

platform::FileSystem& Application::Files() const {
    if (platform_.files == nullptr) throw std::logic_error("The platform has no file system");
    return *platform_.files;
}

Application::~Application() {
    DestroyForms();
}

void Application::adopt(std::unique_ptr<TForm> form) {
    TForm& f = *form;
    // Listed before its creation handler runs, so the handler already finds the form in Forms()
    // and, if it is the first, in MainForm().
    forms_.push_back(std::move(form));
    if (!mainForm_) mainForm_ = &f;
    if (f.OnCreate) f.OnCreate();
    platform_.renderer.attach(f);
}

int Application::Run() {
    if (terminated_) return 0;
    if (ShowMainForm && mainForm_) Dispatch([this] { mainForm_->Show(); });
    // Asked again because a handler run by Show may have called Terminate; the loop is then never
    // entered.
    if (terminated_) return 0;
    return platform_.loop.run();
}

void Application::Terminate() {
    terminated_ = true;
    platform_.loop.quit(0);
}

void Application::eventDone() noexcept {
    if (!OnEventDone) return;
    // Keeps the depth above zero, so a Dispatch made inside the observer does not call eventDone
    // again and recurse.
    ++dispatchDepth_;
    try {
        OnEventDone();
    } catch (...) {
        // An observer's failure is no failure of the event.
    }
    --dispatchDepth_;
}

void Application::Unattended() {
    if (unattended_) return;
    unattended_ = true;
    errorsShown_.clear();
    // Boxes open now close unread when the loop ends: what they say is told.
    for (const std::string& text : errorsOpen_)
        if (errorsShown_.insert(text).second && platform_.session) platform_.session->tell(text);
}

void Application::EachErrorOnce(bool on) {
    if (on == eachErrorOnce_) return;
    eachErrorOnce_ = on;
    errorsShown_.clear();
}

void Application::ShowException(const std::string& text) noexcept {
    try {
        if ((eachErrorOnce_ || unattended_) && !errorsShown_.insert(text).second) return;
        errorsOpen_.push_back(text);
    } catch (...) {
        return;
    }
    try {
        MessageBox(text, Title, platform::MsgButtons::OK, platform::MsgIcon::Error);
    } catch (...) {
        // Nothing more can be told: the box itself failed.
    }
    errorsOpen_.pop_back();
}

platform::MsgResult Application::MessageBox(const std::string& text, const std::string& caption,
                                            platform::MsgButtons buttons, platform::MsgIcon icon) {
    if (unattended_) {
        // A question has nobody to agree; a message is kept for later.
        if (buttons != platform::MsgButtons::OK) return platform::MsgResult::Cancel;
        if (platform_.session) platform_.session->tell(text);
        return platform::MsgResult::OK;
    }
    return platform_.dialogs.messageBox(text, caption, buttons, icon);
}

void Application::ShowMessage(const std::string& text) {
    MessageBox(text, Title, platform::MsgButtons::OK, platform::MsgIcon::None);
}

void Application::Minimize(MinimizeTo to) {
    const bool toTaskbar = to == MinimizeTo::Taskbar;
    // Again the other way: the tray that held the program went.
    if (minimized_ && toTaskbar_ == toTaskbar) return;
    minimized_ = true;
    toTaskbar_ = toTaskbar;
    for (auto& form : forms_)
        form->ShowingChanged();
}

void Application::Restore() {
    if (!minimized_) return;
    minimized_ = false;
    toTaskbar_ = false;
    for (auto& form : forms_)
        form->ShowingChanged();
}

void Application::UserMinimize() {
    if (minimized_) return;
    // A handler has to call Minimize() itself if the program is to be hidden; otherwise minimized_
    // stays false.
    if (OnMinimize)
        OnMinimize();
    else
        Minimize();
}

void Application::UserRestore() {
    if (!minimized_) return;
    if (OnRestore)
        OnRestore();
    else
        Restore();
}

void Application::DestroyForms() {
    while (!forms_.empty()) {
        TForm& form = *forms_.back();
        // A secondary window still shown is hidden first, so that its hide
        // handler stores its state.
        if (&form != mainForm_ && form.Visible()) Dispatch([&form] { form.Hide(); });
        forms_.pop_back();
    }
    mainForm_ = nullptr;
}

} // namespace zelk
