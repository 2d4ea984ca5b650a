/*
 * Answers dialogs from queues filled beforehand, so no test waits for a user. An empty queue gives
 * OK for a box and an empty optional for the others. Only boxes and the two file dialogs leave a
 * record.
 */
#include "support/FakeDialogs.h"

namespace zelk::test {

platform::MsgResult FakeDialogs::messageBox(const std::string& text, const std::string& caption,
                                            platform::MsgButtons buttons, platform::MsgIcon icon) {
    messages.push_back({text, caption, buttons, icon});
    if (whileOpen) {
        auto hook = std::move(whileOpen); // one level of nesting is enough for tests
        hook();
    }
    // Read after the hook, so a box opened inside it takes its answer first: with Yes and No
    // queued, the inner box gets Yes.
    if (answers.empty()) return platform::MsgResult::OK;
    auto a = answers.front();
    answers.pop_front();
    return a;
}

std::vector<std::string> FakeDialogs::texts() const {
    std::vector<std::string> out;
    for (auto& m : messages)
        out.push_back(m.text);
    return out;
}

// The queued values are optionals themselves, so a test can also queue an empty one between real
// answers.
template <class Q> static auto take(Q& q) -> typename Q::value_type {
    if (q.empty()) return std::nullopt;
    auto v = q.front();
    q.pop_front();
    return v;
}

std::optional<std::vector<std::string>>
FakeDialogs::openFiles(const platform::FileDialogRequest& req) {
    requests.push_back(req);
    return take(openAnswers);
}

std::optional<std::string> FakeDialogs::saveFile(const platform::FileDialogRequest& req) {
    requests.push_back(req);
    return take(saveAnswers);
}

std::optional<std::string> FakeDialogs::selectFolder(const std::string&, const std::string&) {
    return take(folderAnswers);
}

std::optional<std::uint32_t> FakeDialogs::chooseColor(std::uint32_t) {
    return take(colorAnswers);
}

} // namespace zelk::test
