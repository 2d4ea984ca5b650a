#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelk::platform {

enum class MsgButtons { OK, OKCancel };
enum class MsgIcon { None, Information, Question, Warning, Error };
enum class MsgResult { OK, Cancel };

struct FileFilter {
    std::string name;     // "Плей-лист (*.ZelkList)"
    std::string patterns; // "*.ZelkList;*.txt"
};

struct FileDialogRequest {
    std::string title;
    std::vector<FileFilter> filters;
    int filterIndex = 1; // 1-based, as the filters are numbered
    std::string initialDir;
    std::string fileName;
    std::string defaultExt; // without the dot
    bool multiSelect = false;
    // Off: a name typed in the open dialog is taken even when no such file exists.
    bool mustExist = true;
    bool overwritePrompt = false;
};

// Modal dialogs. Each runs a nested loop, so timers go on firing while it is open.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MsgResult messageBox(const std::string& text, const std::string& caption,
                                 MsgButtons buttons, MsgIcon icon) = 0;
    // Chosen paths, or nothing when cancelled.
    virtual std::optional<std::vector<std::string>> openFiles(const FileDialogRequest& req) = 0;
    virtual std::optional<std::string> saveFile(const FileDialogRequest& req) = 0;
    virtual std::optional<std::string> selectFolder(const std::string& title,
                                                    const std::string& initialDir) = 0;
    // A colour as 0x00BBGGRR, or nothing when cancelled.
    virtual std::optional<std::uint32_t> chooseColor(std::uint32_t initial) = 0;
};

} // namespace zelk::platform
