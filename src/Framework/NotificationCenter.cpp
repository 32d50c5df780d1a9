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

    static NameKey of(std::string_view name) {
        NameKey key;
        key.size = name.size();
        if (name.size() >= 8) {
            std::memcpy(&key.head, name.data(), 8);
            std::memcpy(&key.tail, name.data() + name.size() - 8, 8);
        } else {
            std::memcpy(&key.head, name.data(), name.size());
        }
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

    bool is(std::string_view other, const NameKey& otherKey) const {
        return key == otherKey && (key.size <= 16 || std::memcmp(name.data() + 8, other.data() + 8, key.size - 16) == 0);
    }
};

// Entries stay where they are while a listener attaches under a new name during a dispatch.
using ListenerTable = std::vector<std::unique_ptr<Entry>>;

// The bus's one table, kept for the process. A namespace-scope object, so no guard on the hot
// path; not `constinit`, which the browser build's standard library (a vector without a
// constexpr constructor) cannot meet.
ListenerTable g_table;

ListenerTable& table() { return g_table; }

[[gnu::always_inline]] inline ListenerTable::iterator findEntry(std::string_view name) {
    auto& entries = table();
    const NameKey key = NameKey::of(name);
    return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e->is(name, key); });
}

[[gnu::always_inline]] inline Entry* entryOf(std::string_view name) {
    auto found = findEntry(name);
    return found == table().end() ? nullptr : found->get();
}

void refuseChangeDuringDispatch(const Entry& entry, const char* what) {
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
        table().push_back(std::move(made));
    }
    refuseChangeDuringDispatch(*entry, "attach");
    entry->callbacks.push_back(callback);
}

void NotificationCenter::DetachListener(const std::string& eventName, const EventCallback& callback) {
    auto found = findEntry(eventName);
    if (found == table().end()) return;
    Entry& entry = **found;
    auto match = std::find(entry.callbacks.begin(), entry.callbacks.end(), callback);
    if (match == entry.callbacks.end()) return;
    refuseChangeDuringDispatch(entry, "detach");
    entry.callbacks.erase(match);
    if (entry.callbacks.empty()) table().erase(found);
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
    for (const auto& entry : table()) total += entry->callbacks.size();
    return total;
}

bool NotificationCenter::HasEntry(const std::string& eventName) { return entryOf(eventName) != nullptr; }

void NotificationCenter::Reset() { table().clear(); }

}  // namespace Vellum
