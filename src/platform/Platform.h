#pragma once
#include <string>

namespace zelk::platform {

class EventLoop;
class Dialogs;
class Desktop;
class Renderer;
class MediaDevice;
class OutputLevel;
class ShellIntegration;
class SessionEnd;
class PowerOff;
class GlobalHotKeys;
class KeyboardNames;
class FileSystem;

// Everything the windows reach of the operating system, handed to the
// application once. Real backends in main, fakes in tests.
struct Platform {
    EventLoop& loop;
    Dialogs& dialogs;
    Desktop& desktop;
    Renderer& renderer;
    MediaDevice& media;
    OutputLevel& output;
    ShellIntegration* shell = nullptr;
    SessionEnd* session = nullptr;
    PowerOff* power = nullptr;
    // Full path of the running executable; settings live beside it.
    std::string exePath;
    // A second device of the same kind that only reads lengths and never
    // plays (the track properties dialog); none: lengths cannot be read.
    MediaDevice* infoMedia = nullptr;
    // System-wide keys and the keyboard's key names, where the desktop has them.
    GlobalHotKeys* hotKeys = nullptr;
    const KeyboardNames* keyNames = nullptr;
    // Every file the windows read or write goes through it; required.
    FileSystem* files = nullptr;
};

} // namespace zelk::platform
