#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

namespace zelk::test {

struct ShownMessage {
    std::string text;
    std::string caption;
    platform::MsgButtons buttons;
    platform::MsgIcon icon;
};

// Records every box and answers file dialogs from queues the test fills.
class FakeDialogs : public platform::Dialogs {
public:
    platform::MsgResult messageBox(const std::string& text, const std::string& caption,
                                   platform::MsgButtons buttons, platform::MsgIcon icon) override;
    std::optional<std::vector<std::string>>
    openFiles(const platform::FileDialogRequest& req) override;
    std::optional<std::string> saveFile(const platform::FileDialogRequest& req) override;
    std::optional<std::string> selectFolder(const std::string& title,
                                            const std::string& initialDir) override;
    std::optional<std::uint32_t> chooseColor(std::uint32_t initial) override;

    std::vector<ShownMessage> messages;
    std::vector<std::string> texts() const;
    // Answer of the next boxes (OK when empty).
    std::deque<platform::MsgResult> answers;
    // Runs while a box is open, as a nested loop would (e.g. advance the clock).
    std::function<void()> whileOpen;

    std::deque<std::optional<std::vector<std::string>>> openAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    std::deque<std::optional<std::string>> folderAnswers;
    std::deque<std::optional<std::uint32_t>> colorAnswers;
    std::vector<platform::FileDialogRequest> requests;
};

} // namespace zelk::test
