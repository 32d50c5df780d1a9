#pragma once

#include <functional>
#include <utility>

namespace Vellum::Platform {

// Keeps a listener attached for as long as it lives; destroying or resetting it detaches.
// Safe to outlive the service that handed it out.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> detach) : detach_(std::move(detach)) {}
    ~Subscription() { reset(); }

    Subscription(Subscription&& other) noexcept : detach_(std::exchange(other.detach_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            detach_ = std::exchange(other.detach_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void reset() {
        if (auto detach = std::exchange(detach_, {})) detach();
    }
    bool active() const { return static_cast<bool>(detach_); }

private:
    std::function<void()> detach_;
};

}  // namespace Vellum::Platform
