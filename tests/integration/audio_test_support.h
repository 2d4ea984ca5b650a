#pragma once
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "support/TempFolder.h"

namespace zelk::audiotest {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

inline std::string fixture(const std::string& name) {
    return std::string(ZELK_FIXTURES_DIR) + "/" + name;
}

// Polls until `done` holds or the time is up, so a hang fails instead of stalling.
template <class Done>
bool waitUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Sets an environment variable for one scope (SDL reads its driver choice
// from there when audio starts) and puts the old value back.
class ScopedEnvVar {
public:
    ScopedEnvVar(std::string name, const std::string& value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        setenv(name_.c_str(), value.c_str(), 1);
    }
    ~ScopedEnvVar() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnvVar(const ScopedEnvVar&) = delete;
    ScopedEnvVar& operator=(const ScopedEnvVar&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

} // namespace zelk::audiotest
