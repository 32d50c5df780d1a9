#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Vellum::Platform {

// A list of listeners a UI control calls (a button's click, a field's change).
// A copied control (a copied template) keeps the listeners wired to it.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        int id = next_++;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Calls every listener in the order added; listeners added meanwhile wait for the next call.
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& [id, listener] : copy) {
            if (listener) listener(args...);
        }
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int next_ = 1;
};

}  // namespace Vellum::Platform
