#include "Framework/NotificationCenter.hpp"

#include <algorithm>
#include <string_view>

namespace Vellum {

namespace {

// Orders names by length first: most names differ in length, so a look-up seldom
// compares characters more than once. Any strict order serves; lookups are exact.
struct ShortFirst {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
};

struct ListenerTable {
    std::map<std::string, std::vector<EventCallback>, ShortFirst> eventCallbacks;
    // Names whose lists are being walked right now (nested dispatches stack up); they
    // point at the table's own keys, which stay put while their lists are walked.
    std::vector<const std::string*> dispatching;

    bool isDispatching(const std::string& name) const {
        return std::any_of(dispatching.begin(), dispatching.end(), [&](const std::string* d) { return *d == name; });
    }
};

// The bus's one table, made on first use and kept for the process.
ListenerTable& table() {
    static ListenerTable instance;
    return instance;
}

void refuseChangeDuringDispatch(const std::string& eventName, const char* what) {
    if (table().isDispatching(eventName)) {
        throw EventDispatchError(std::string("cannot ") + what + " a listener of \"" + eventName +
                                 "\" while it is being dispatched");
    }
}

void dispatch(EventArgs& args) {
    auto& t = table();
    auto found = t.eventCallbacks.find(args.EventName);
    if (found == t.eventCallbacks.end()) return;

    t.dispatching.push_back(&found->first);
    struct PopOnExit {
        ListenerTable& t;
        ~PopOnExit() { t.dispatching.pop_back(); }
    } pop{t};

    // Attaching or detaching under this name is refused while we walk, so the list stays put.
    const auto& listeners = found->second;
    for (std::size_t i = 0; i < listeners.size(); ++i) listeners[i](args);
}

}  // namespace

void NotificationCenter::AttachListener(const std::string& eventName, EventCallback callback) {
    refuseChangeDuringDispatch(eventName, "attach");
    table().eventCallbacks[eventName].push_back(callback);
}

void NotificationCenter::DetachListener(const std::string& eventName, const EventCallback& callback) {
    auto& callbacks = table().eventCallbacks;
    auto found = callbacks.find(eventName);
    if (found == callbacks.end()) return;
    auto& list = found->second;
    auto match = std::find(list.begin(), list.end(), callback);
    if (match == list.end()) return;
    refuseChangeDuringDispatch(eventName, "detach");
    list.erase(match);
    if (list.empty()) callbacks.erase(found);
}

void NotificationCenter::NotifyEvent(const std::string& eventName) {
    EventArgs args(eventName);
    dispatch(args);
}

void NotificationCenter::NotifyEvent(EventArgs&& args) { dispatch(args); }
void NotificationCenter::NotifyEvent(EventArgs& args) { dispatch(args); }

std::size_t NotificationCenter::ListenerCount(const std::string& eventName) {
    auto& callbacks = table().eventCallbacks;
    auto found = callbacks.find(eventName);
    return found == callbacks.end() ? 0 : found->second.size();
}

std::size_t NotificationCenter::TotalListenerCount() {
    std::size_t total = 0;
    for (const auto& [name, list] : table().eventCallbacks) total += list.size();
    return total;
}

bool NotificationCenter::HasEntry(const std::string& eventName) {
    return table().eventCallbacks.count(eventName) != 0;
}

void NotificationCenter::Reset() {
    table().eventCallbacks.clear();
    table().dispatching.clear();
}

}  // namespace Vellum
