/*
 * Builds a headless player for one test and takes it down again. The constructor only places the
 * fake platform in the temp folder; start() then creates the application and its windows. addItem
 * works through the global PlayList, so it needs start() first, while iniPath, writeFile and track
 * can prepare files before it.
 */
#include "support/PlayerFixture.h"

#include <fstream>
#include <iterator>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "playlist/Unit2.h"
#include "settings/SettingsPaths.h"
#include "wiring/CreateWindows.h"

namespace zelk::test {

PlayerFixture::PlayerFixture()
    : fakeHolder(std::make_unique<FakePlatform>((dir.path() / "zelkmusic").string())),
      fake(*fakeHolder) {}

// The forms go while the application still exists, then the application itself. The window
// pointers are globals that outlive the fixture, so they are cleared to keep the next test from
// seeing destroyed windows.
PlayerFixture::~PlayerFixture() {
    if (app) app->DestroyForms();
    app.reset();
    Plor = nullptr;
    PlayList = nullptr;
    Options = nullptr;
    Info = nullptr;
    InfoTrack = nullptr;
    MiniPlayer = nullptr;
}

void PlayerFixture::start() {
    // The new application is built before the assignment releases an old one, so a test that
    // restarts the player resets app first.
    app = std::make_unique<Application>(fake.platform);
    CreateWindows(*app);
    app->Run();
}

std::string PlayerFixture::track(const std::string& name, std::int64_t lengthMs) {
    std::string path = dir.file(name);
    writeFile(path, "audio");
    fake.media.addFile(path, lengthMs);
    fake.infoMedia.addFile(path, lengthMs);
    return path;
}

void PlayerFixture::addItem(const std::string& path) {
    auto& items = PlayList->ListView1.Items;
    // The count is read before the item is added, so the first item is captioned from 0. The full
    // path goes in the first sub-item.
    items.Add(NumberedCaption(items.Count(), path)).SubItems.push_back(path);
}

std::string PlayerFixture::iniPath() const {
    return IniPathFor(dir.file("zelkmusic"));
}

std::string PlayerFixture::readFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PlayerFixture::writeFile(const std::string& path, const std::string& bytes) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace zelk::test
