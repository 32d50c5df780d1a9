#include "Framework/NotificationCenter.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace Vellum {

namespace {

// A name as three words: its length and its first and last eight bytes (zero-padded when
// shorter). Names of up to 16 bytes are equal exactly when their keys are; longer ones also
// compare their middles. Looking a posted name up costs a few integer compares per name known.
struct NameKey {
    std::size_t size = 0;
    std::uint64_t head = 0;
    std::uint64_t tail = 0;

    // Built in registers: the words are loaded straight from the name (a short name's
    // bytes are gathered apart, so the common path has no copy through memory).
    static NameKey of(std::string_view name) {
        if (name.size() < 8) return ofShort(name);
        std::uint64_t head, tail;
        std::memcpy(&head, name.data(), 8);
        std::memcpy(&tail, name.data() + name.size() - 8, 8);
        return {name.size(), head, tail};
    }
    [[gnu::noinline]] static NameKey ofShort(std::string_view name) {
        NameKey key;
        key.size = name.size();
        std::memcpy(&key.head, name.data(), name.size());
        return key;
    }
    bool operator==(const NameKey&) const = default;
};

// One name's listeners, and how many dispatches of that name are walking them right now
// (nested dispatches of one name stack up).
struct Entry {
    std::string name;
    NameKey key;
    std::vector<EventCallback> callbacks;
    int walking = 0;
};

// Entries stay where they are while a listener attaches under a new name during a dispatch;
// their keys sit side by side in `keys`, so a look-up reads one array and follows one pointer.
struct ListenerTable {
    std::vector<NameKey> keys;
    std::vector<std::unique_ptr<Entry>> entries;

    void clear() {
        keys.clear();
        entries.clear();
    }
};

// The bus's one table, kept for the process. A namespace-scope object, so no guard on the hot
// path; not `constinit`, which the browser build's standard library (a vector without a
// constexpr constructor) cannot meet.
ListenerTable g_table;

ListenerTable& table() { return g_table; }

[[gnu::noinline]] bool sameLongName(const Entry& entry, std::string_view name) {
    return std::memcmp(entry.name.data() + 8, name.data() + 8, name.size() - 16) == 0;
}

// The index of the name's entry, or -1. The key's three words stay in registers.
[[gnu::always_inline]] inline std::ptrdiff_t findEntry(std::string_view name) {
    const auto& t = table();
    const std::size_t size = name.size();
    std::uint64_t head, tail;
    if (size >= 8) {
        std::memcpy(&head, name.data(), 8);
        std::memcpy(&tail, name.data() + size - 8, 8);
    } else {
        const NameKey key = NameKey::ofShort(name);
        head = key.head;
        tail = key.tail;
    }
    const NameKey* keys = t.keys.data();
    const std::size_t n = t.keys.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (keys[i].size == size && keys[i].head == head && keys[i].tail == tail &&
            (size <= 16 || sameLongName(*t.entries[i], name))) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

[[gnu::always_inline]] inline Entry* entryOf(std::string_view name) {
    const std::ptrdiff_t found = findEntry(name);
    return found < 0 ? nullptr : table().entries[static_cast<std::size_t>(found)].get();
}

[[gnu::noinline]] void refuseChangeDuringDispatch(const Entry& entry, const char* what) {
    if (entry.walking > 0) {
        throw EventDispatchError(std::string("cannot ") + what + " a listener of \"" + entry.name +
                                 "\" while it is being dispatched");
    }
}

// The hot path: one look-up, then the calls. Attaching or detaching under this name is
// refused while we walk, so the list stays put.
void dispatch(EventArgs& args) {
    Entry* entry = entryOf(args.EventName);
    if (!entry) return;
    ++entry->walking;
    struct Leave {
        int& walking;
        ~Leave() { --walking; }
    } leave{entry->walking};
    for (const EventCallback& callback : entry->callbacks) callback(args);
}

}  // namespace

void NotificationCenter::AttachListener(const std::string& eventName, EventCallback callback) {
    Entry* entry = entryOf(eventName);
    if (!entry) {
        auto made = std::make_unique<Entry>();
        made->name = eventName;
        made->key = NameKey::of(eventName);
        entry = made.get();
        table().keys.push_back(made->key);
        table().entries.push_back(std::move(made));
    }
    refuseChangeDuringDispatch(*entry, "attach");
    entry->callbacks.push_back(callback);
}

void NotificationCenter::DetachListener(const std::string& eventName, const EventCallback& callback) {
    const std::ptrdiff_t found = findEntry(eventName);
    if (found < 0) return;
    Entry& entry = *table().entries[static_cast<std::size_t>(found)];
    auto match = std::find(entry.callbacks.begin(), entry.callbacks.end(), callback);
    if (match == entry.callbacks.end()) return;
    refuseChangeDuringDispatch(entry, "detach");
    entry.callbacks.erase(match);
    if (entry.callbacks.empty()) {
        table().keys.erase(table().keys.begin() + found);
        table().entries.erase(table().entries.begin() + found);
    }
}

void NotificationCenter::NotifyEvent(const std::string& eventName) {
    EventArgs args(eventName);
    dispatch(args);
}

void NotificationCenter::NotifyEvent(EventArgs&& args) { dispatch(args); }
void NotificationCenter::NotifyEvent(EventArgs& args) { dispatch(args); }

std::size_t NotificationCenter::ListenerCount(const std::string& eventName) {
    const Entry* entry = entryOf(eventName);
    return entry ? entry->callbacks.size() : 0;
}

std::size_t NotificationCenter::TotalListenerCount() {
    std::size_t total = 0;
    for (const auto& entry : table().entries) total += entry->callbacks.size();
    return total;
}

bool NotificationCenter::HasEntry(const std::string& eventName) { return entryOf(eventName) != nullptr; }

void NotificationCenter::Reset() { table().clear(); }

}  // namespace Vellum
