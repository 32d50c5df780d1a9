#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Vellum::Platform {

// A list of handlers called in the order they were added. Handlers may add or
// remove handlers (their own included) while it is being raised.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    int add(Handler handler) {
        handlers_.push_back({next_, std::move(handler)});
        return next_++;
    }
    void remove(int id) {
        for (auto& h : handlers_) {
            if (h.first == id) h.second = nullptr;
        }
    }
    Signal& operator+=(Handler handler) {
        add(std::move(handler));
        return *this;
    }
    void clear() {
        for (auto& h : handlers_) h.second = nullptr;
    }
    bool empty() const {
        for (const auto& h : handlers_) {
            if (h.second) return false;
        }
        return true;
    }

    void operator()(Args... args) {
        auto count = handlers_.size();
        for (std::size_t i = 0; i < count && i < handlers_.size(); ++i) {
            auto handler = handlers_[i].second;  // a copy: the handler may remove itself
            if (handler) handler(args...);
        }
        std::erase_if(handlers_, [](const auto& h) { return !h.second; });
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int next_ = 1;
};

}  // namespace Vellum::Platform
