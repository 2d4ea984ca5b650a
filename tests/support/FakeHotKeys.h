/*
 * Stands in for the desktop's key registration and key names. Registering fills held, and press
 * searches it by key to call the one handler with the matching id, while deliver calls the handler
 * directly. A handler has to be set with onHotKey first, or neither reaches anything.
 */
#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/GlobalHotKeys.h"
#include "platform/KeyboardNames.h"

namespace zelk::test {

// System-wide keys without a desktop: what is held, by id, and presses by key.
class FakeHotKeys : public platform::GlobalHotKeys {
public:
    bool registerHotKey(int id, int virtualKey) override {
        // Logged before the checks, so refused attempts show up too.
        log.push_back("register " + std::to_string(id) + " " + std::to_string(virtualKey));
        // An id must be released before it can take a key again, even the same one.
        if (takenByOthers.count(virtualKey) || held.count(id)) return false;
        for (auto& [other, vk] : held)
            if (vk == virtualKey) return false;
        held[id] = virtualKey;
        return true;
    }
    void unregisterHotKey(int id) override {
        log.push_back("unregister " + std::to_string(id));
        held.erase(id);
    }
    void onHotKey(std::function<void(int)> handler) override { handler_ = std::move(handler); }
    void describeHotKey(int id, const std::string& text) override { descriptions[id] = text; }

    // A press of the key anywhere on the desktop; false when no id holds it.
    bool press(int virtualKey) {
        for (auto& [id, vk] : held)
            if (vk == virtualKey && handler_) {
                // Returns right after the call, so the handler may change held without upsetting
                // the loop.
                handler_(id);
                return true;
            }
        return false;
    }
    // Does not look at held, so an id that was already released can still arrive.
    void deliver(int id) {
        if (handler_) handler_(id);
    }

    std::map<int, int> held; // id -> key
    std::map<int, std::string> descriptions;
    std::set<int> takenByOthers;
    std::vector<std::string> log;

private:
    std::function<void(int)> handler_;
};

class FakeKeyNames : public platform::KeyboardNames {
public:
    std::string keyName(int virtualKey) const override {
        auto it = names.find(virtualKey);
        return it == names.end() ? std::string() : it->second;
    }
    std::map<int, std::string> names{{16, "Shift"},  {17, "Ctrl"},   {106, "Num *"},
                                     {107, "Num +"}, {109, "Num -"}, {186, ";"}};
};

} // namespace zelk::test
