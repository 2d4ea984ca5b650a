#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/SettingsSchema.h"
#include "toolkit/DateTime.h"

namespace zelk {
class TIniFile;
}

namespace zelk::core {

// Where a window keeps the values of its stored keys: for each key, how to give the window
// the value read and how to take the current one. The names, kinds, defaults and the order
// of every batch come from the schema; a window only says where each value lives.
class StoredValues {
public:
    // A getter alone: a key the window writes but never reads. Binding a key of another
    // kind throws std::logic_error.
    void number(const StoredKey& k, std::function<int()> get, std::function<void(int)> set = {});
    void flag(const StoredKey& k, std::function<bool()> get, std::function<void(bool)> set = {});
    void text(const StoredKey& k, std::function<std::string()> get,
              std::function<void(const std::string&)> set = {});
    void date(const StoredKey& k, std::function<TDateTime()> get,
              std::function<void(TDateTime)> set = {});

    // In the batch's order. A key of the batch without a binding throws std::logic_error.
    void read(const TIniFile& ini, std::span<const StoredKey> batch) const;
    void write(TIniFile& ini, std::span<const StoredKey> batch) const;

private:
    struct Binding {
        StoredKey key;
        std::function<void(const TIniFile&)> read;
        std::function<void(TIniFile&)> write;
    };
    void add(const StoredKey& k, StoredKind kind, Binding b);
    const Binding& find(const StoredKey& k) const;
    std::vector<Binding> bindings_;
};

} // namespace zelk::core
