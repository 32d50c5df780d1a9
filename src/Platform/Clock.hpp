#pragma once

#include <chrono>

namespace Vellum::Platform {

// The source of real time. Tests and headless runs inject a ManualClock so
// frames advance real time by exactly the fixed step.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;  // seconds since an arbitrary origin
};

class SystemClock final : public Clock {
public:
    double now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class ManualClock final : public Clock {
public:
    double now() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }
    void set(double seconds) { now_ = seconds; }

private:
    double now_ = 0;
};

}  // namespace Vellum::Platform
