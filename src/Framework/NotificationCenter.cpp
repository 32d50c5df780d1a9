#include "Framework/NotificationCenter.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace Vellum {

namespace {

// A name's length and first eight bytes (zero-padded when shorter): they tell most names
// apart, and the rest of a name is compared only where they match.
//
// The rest is compared byte by byte on purpose. A posted name is usually a string built a
// moment before from a literal, its bytes still on their way to memory as a few stores of
// different widths; a wide load that straddles two of them waits for both to land (a
// dozen cycles, more than the rest of a dispatch), a single byte is always handed over
// at once. The first eight bytes are always one store.
struct NameKey {
    std::size_t size = 0;
    std::uint64_t head = 0;

    [[gnu::always_inline]] static NameKey of(std::string_view name) {
        if (name.size() < 8) return ofShort(name);
        std::uint64_t head;
        std::memcpy(&head, name.data(), 8);
        return {name.size(), head};
    }
    [[gnu::noinline]] static NameKey ofShort(std::string_view name) {
        NameKey key;
        key.size = name.size();
        std::memcpy(&key.head, name.data(), name.size());
        return key;
    }
};

// One name's listeners, and how many dispatches of that name are walking them right now
// (nested dispatches of one name stack up).
struct Entry {
    std::string name;
    NameKey key;
    std::vector<EventCallback> callbacks;
    int walking = 0;
};

// A name's key beside its entry: a look-up reads one array, and the slot it stops at names the
// entry. A name of up to 16 bytes has its bytes 8 to 15 in the slot too (zero-padded), so it is
// told apart without following the entry. Entries stay where they are while a listener
// attaches under a new name during a dispatch.
struct Slot {
    NameKey key;
    std::uint64_t rest = 0;
    Entry* entry = nullptr;
};

Slot slotFor(Entry& entry) {
    Slot slot{entry.key, 0, &entry};
    const std::string& name = entry.name;
    if (name.size() > 8 && name.size() <= 16) std::memcpy(&slot.rest, name.data() + 8, name.size() - 8);
    return slot;
}

struct ListenerTable {
    std::vector<Slot> slots;
    std::vector<std::unique_ptr<Entry>> entries;  // in the slots' order

    void clear() {
        slots.clear();
        entries.clear();
    }
};

// The bus's one table, kept for the process. A namespace-scope object, so no guard on the hot
// path; not `constinit`, which the browser build's standard library (a vector without a
// constexpr constructor) cannot meet.
ListenerTable g_table;

ListenerTable& table() { return g_table; }

// Bytes 8 on of a name and a slot's of the same length.
[[gnu::noinline]] bool sameLongRest(const Slot& slot, std::string_view name) {
    return std::memcmp(slot.entry->name.data() + 8, name.data() + 8, name.size() - 8) == 0;
}

[[gnu::always_inline]] inline bool sameRest(const Slot& slot, std::string_view name) {
    const std::size_t size = name.size();
    if (size > 16) return sameLongRest(slot, name);
    std::uint64_t rest = slot.rest;
    for (std::size_t i = 8; i < size; ++i, rest >>= 8) {
        if (static_cast<unsigned char>(name[i]) != (rest & 0xff)) return false;
    }
    return true;
}

// The name's slot, or null.
[[gnu::always_inline]] inline const Slot* findSlot(std::string_view name) {
    const NameKey key = NameKey::of(name);
    const auto& slots = table().slots;
    for (const Slot *slot = slots.data(), *end = slot + slots.size(); slot != end; ++slot) {
        if (slot->key.size == key.size && slot->key.head == key.head && sameRest(*slot, name)) return slot;
    }
    return nullptr;
}

[[gnu::always_inline]] inline Entry* entryOf(std::string_view name) {
    const Slot* slot = findSlot(name);
    return slot ? slot->entry : nullptr;
}

[[gnu::noinline]] void refuseChangeDuringDispatch(const Entry& entry, const char* what) {
    if (entry.walking > 0) {
        throw EventDispatchError(std::string("cannot ") + what + " a listener of \"" + entry.name +
                                 "\" while it is being dispatched");
    }
}

// Counts a dispatch walking a name's listeners while it lasts, even when a listener throws.
struct Walking {
    explicit Walking(Entry& entry) : entry(entry) { ++entry.walking; }
    ~Walking() { --entry.walking; }
    Walking(const Walking&) = delete;
    Walking& operator=(const Walking&) = delete;
    Entry& entry;
};

[[gnu::noinline]] void callEach(Entry& entry, EventArgs& args) {
    Walking walking(entry);
    for (const EventCallback& callback : entry.callbacks) callback(args);
}

// The hot path: one look-up, then the calls. Attaching or detaching under this name is
// refused while we walk, so the list stays put. A name has at least one listener (an entry
// goes with its last); most have exactly one, called here with little to keep across it.
void dispatch(EventArgs& args) {
    Entry* entry = entryOf(args.EventName);
    if (!entry) return;
    if (entry->callbacks.size() != 1) return callEach(*entry, args);
    const EventCallback callback = entry->callbacks.front();
    Walking walking(*entry);
    callback(args);
}

}  // namespace

void NotificationCenter::AttachListener(const std::string& eventName, EventCallback callback) {
    Entry* entry = entryOf(eventName);
    if (!entry) {
        auto made = std::make_unique<Entry>();
        made->name = eventName;
        made->key = NameKey::of(eventName);
        entry = made.get();
        table().slots.push_back(slotFor(*entry));
        table().entries.push_back(std::move(made));
    }
    refuseChangeDuringDispatch(*entry, "attach");
    entry->callbacks.push_back(callback);
}

void NotificationCenter::DetachListener(const std::string& eventName, const EventCallback& callback) {
    const Slot* slot = findSlot(eventName);
    if (!slot) return;
    const std::ptrdiff_t found = slot - table().slots.data();
    Entry& entry = *slot->entry;
    auto match = std::find(entry.callbacks.begin(), entry.callbacks.end(), callback);
    if (match == entry.callbacks.end()) return;
    refuseChangeDuringDispatch(entry, "detach");
    entry.callbacks.erase(match);
    if (entry.callbacks.empty()) {
        table().slots.erase(table().slots.begin() + found);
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
