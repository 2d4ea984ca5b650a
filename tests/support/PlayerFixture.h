#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/FakePlatform.h"
#include "support/TempFolder.h"
#include "toolkit/Application.h"

namespace zelk::test {

// The whole player, headless: six windows on the fakes and a virtual clock,
// with the executable (and so its settings) in a fresh folder.
class PlayerFixture : public ::testing::Test {
protected:
    PlayerFixture();
    ~PlayerFixture() override;

    // Creates the six windows (after the test has prepared files); runs the
    // loop's start, which shows the main window.
    void start();
    // Lets the deferred start-up run.
    void startAndLoad() {
        start();
        fake.loop.advance(1000);
    }
    // An existing file in the temp folder, registered with the fake device.
    std::string track(const std::string& name, std::int64_t lengthMs = 200000);
    // Appends an item as the add-tracks command would.
    void addItem(const std::string& path);
    std::string iniPath() const;
    std::string readFile(const std::string& path) const;
    void writeFile(const std::string& path, const std::string& bytes) const;

    TempFolder dir;
    std::unique_ptr<FakePlatform> fakeHolder;
    FakePlatform& fake;
    std::unique_ptr<Application> app;
};

} // namespace zelk::test
