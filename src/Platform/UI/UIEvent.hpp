#pragma once

#include "Platform/Component.hpp"

#include <functional>
#include <type_traits>
#include <memory>
#include <utility>
#include <vector>

namespace Vellum::Platform {

// A list of listeners a UI control calls (a button's click, a field's change).
//
// Two kinds of listener:
//   AddListener(fn)                 a plain function, kept as it is when the control is copied;
//   AddListener(component, call)    a call on a component: when the control is copied
//                                   together with that component (a template with its
//                                   parts), the copy calls the copied component. A call on
//                                   a destroyed component is skipped.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        Entry e;
        int id = e.id = next_++;
        e.plain = std::move(listener);
        entries_.push_back(std::move(e));
        return id;
    }

    template <class T, class F>
        requires std::is_invocable_v<F&, T&, Args...>
    int AddListener(T& target, F call) {
        Entry e;
        int id = e.id = next_++;
        e.target = &target;
        e.life = target.lifeToken().watch();
        e.onTarget = [call = std::move(call)](Component& c, Args... args) mutable { call(static_cast<T&>(c), args...); };
        entries_.push_back(std::move(e));
        return id;
    }

    template <class T>
    int AddListener(T& target, void (T::*method)(Args...)) {
        return AddListener(target, [method](T& t, Args... args) { (t.*method)(args...); });
    }

    void RemoveListener(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { entries_.clear(); }
    std::size_t listenerCount() const { return entries_.size(); }

    // Calls every listener in the order added; listeners added meanwhile wait for the next call.
    void Invoke(Args... args) const {
        auto copy = entries_;
        for (auto& e : copy) {
            if (e.plain) {
                e.plain(args...);
            } else if (e.target && !e.life.expired() && e.onTarget) {
                e.onTarget(*e.target, args...);
            }
        }
    }

    // Points calls on copied components at the copies (the owning control's OnCloned calls it).
    void remap(const CloneMap& map) {
        for (auto& e : entries_) {
            if (!e.target) continue;
            Component* copy = map.map(e.target);
            if (copy != e.target) {
                e.target = copy;
                e.life = copy->lifeToken().watch();
            }
        }
    }

private:
    struct Entry {
        int id = 0;
        Listener plain;
        Component* target = nullptr;
        std::weak_ptr<char> life;
        std::function<void(Component&, Args...)> onTarget;
    };
    std::vector<Entry> entries_;
    int next_ = 1;
};

}  // namespace Vellum::Platform
