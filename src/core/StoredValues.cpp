/*
 * Ties schema keys to a window's getters and setters and moves whole batches between them and a
 * settings file. The typed methods each wrap a getter and an optional setter into two closures,
 * which add stores under the key. read and write then look up every key of a batch and run its
 * closure. A window must therefore bind all the keys of a batch before using it.
 */
#include "core/StoredValues.h"

#include <stdexcept>

#include "toolkit/IniFile.h"

namespace zelk::core {

namespace {
std::string nameOf(const StoredKey& k) {
    return std::string(k.section) + "/" + std::string(k.key);
}
} // namespace

// The kind is checked at binding time, so a flag bound as a number fails at once and not at the
// first read.
void StoredValues::add(const StoredKey& k, StoredKind kind, Binding b) {
    if (k.kind != kind) throw std::logic_error("stored key of another kind: " + nameOf(k));
    b.key = k;
    bindings_.push_back(std::move(b));
}

// Matches the whole row, default included. If a key was bound twice, the first binding is the one
// used.
const StoredValues::Binding& StoredValues::find(const StoredKey& k) const {
    for (const auto& b : bindings_)
        if (b.key == k) return b;
    throw std::logic_error("stored key without a place: " + nameOf(k));
}

void StoredValues::number(const StoredKey& k, std::function<int()> get,
                          std::function<void(int)> set) {
    Binding b;
    // Without a setter `read` stays empty, which marks the key as written only.
    if (set)
        b.read = [k, set](const TIniFile& ini) {
            set(ini.ReadInteger(k.section, k.key, k.number));
        };
    b.write = [k, get](TIniFile& ini) { ini.WriteInteger(k.section, k.key, get()); };
    add(k, StoredKind::Integer, std::move(b));
}

void StoredValues::flag(const StoredKey& k, std::function<bool()> get,
                        std::function<void(bool)> set) {
    Binding b;
    // The default is held as an int: HintShow has 1 and so reads as true when missing.
    if (set)
        b.read = [k, set](const TIniFile& ini) {
            set(ini.ReadBool(k.section, k.key, k.number != 0));
        };
    b.write = [k, get](TIniFile& ini) { ini.WriteBool(k.section, k.key, get()); };
    add(k, StoredKind::Flag, std::move(b));
}

void StoredValues::text(const StoredKey& k, std::function<std::string()> get,
                        std::function<void(const std::string&)> set) {
    Binding b;
    if (set)
        b.read = [k, set](const TIniFile& ini) { set(ini.ReadString(k.section, k.key, k.text)); };
    b.write = [k, get](TIniFile& ini) { ini.WriteString(k.section, k.key, get()); };
    add(k, StoredKind::Text, std::move(b));
}

void StoredValues::date(const StoredKey& k, std::function<TDateTime()> get,
                        std::function<void(TDateTime)> set) {
    Binding b;
    // The default number is taken as a whole day, with no time part.
    if (set)
        b.read = [k, set](const TIniFile& ini) {
            set(ini.ReadDateTime(k.section, k.key, static_cast<TDateTime>(k.number)));
        };
    b.write = [k, get](TIniFile& ini) { ini.WriteDateTime(k.section, k.key, get()); };
    add(k, StoredKind::DateTime, std::move(b));
}

// Works key by key: if one throws, the values before it have already reached the window.
void StoredValues::read(const TIniFile& ini, std::span<const StoredKey> batch) const {
    for (const auto& k : batch) {
        const auto& b = find(k);
        if (!b.read) throw std::logic_error("stored key written only: " + nameOf(k));
        b.read(ini);
    }
}

// Needs no check like the one in read, since every typed method sets `write`. A missing binding
// throws midway, after the earlier keys were written.
void StoredValues::write(TIniFile& ini, std::span<const StoredKey> batch) const {
    for (const auto& k : batch)
        find(k).write(ini);
}

} // namespace zelk::core
