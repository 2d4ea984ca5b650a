#pragma once
#include <string>
#include <vector>

namespace zelk::platform {

struct Point {
    int x = 0;
    int y = 0;
};

// What the desktop gives beyond single windows.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Show or hide the program's taskbar buttons.
    virtual void setSkipTaskbar(bool skip) = 0;
    virtual bool skipTaskbar() const = 0;
    // Whether a tray would show the program's icon now (an XEmbed tray, or a
    // StatusNotifierItem host); without one, hiding into it would lose the program.
    virtual bool trayHostPresent() const { return true; }
    // The pointer in screen coordinates.
    virtual Point cursorPos() const = 0;
    // Puts files on the clipboard (as a URI list and as the plain text of the paths).
    virtual void copyFilesToClipboard(const std::vector<std::string>& paths) = 0;
};

} // namespace zelk::platform
