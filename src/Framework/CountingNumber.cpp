#include "Framework/CountingNumber.hpp"

#include <algorithm>
#include <cmath>

namespace Vellum {

float CountingNumber::secondsFor(std::int64_t delta) {
    if (delta == 0) return 0;
    // A tenth of a second more for every ten times the change: 1 takes 0.35 s, 100 about 0.6 s,
    // 10000 about 0.85 s, a million or more a second.
    const double size = std::fabs(static_cast<double>(delta));
    const double seconds = kShortestSeconds + 0.11 * std::log10(size);
    return static_cast<float>(std::min<double>(seconds, kLongestSeconds));
}

void CountingNumber::snap(std::int64_t value) {
    from_ = to_ = shown_ = value;
    elapsed_ = duration_ = held_ = 0;
    set_ = true;
}

void CountingNumber::countTo(std::int64_t value) {
    if (!set_) {
        snap(value);
        return;
    }
    if (value == to_) return;
    from_ = shown_;
    to_ = value;
    elapsed_ = 0;
    held_ = 0;
    duration_ = secondsFor(to_ - from_);
    if (duration_ <= 0) shown_ = to_;
}

bool CountingNumber::advance(float seconds, bool seen) {
    if (!seen && shown_ != to_ && held_ < kLongestHoldSeconds) {
        held_ += std::max(seconds, 0.0f);
        return false;
    }
    return advance(seconds);
}

bool CountingNumber::advance(float seconds) {
    if (shown_ == to_) return false;
    elapsed_ += std::max(seconds, 0.0f);
    const std::int64_t before = shown_;
    if (elapsed_ >= duration_) {
        shown_ = to_;
    } else {
        // Ease out: quick at first, settling onto the figure.
        const double t = 1.0 - static_cast<double>(elapsed_) / duration_;
        const double eased = 1.0 - t * t * t;
        const double span = static_cast<double>(to_) - static_cast<double>(from_);
        shown_ = from_ + static_cast<std::int64_t>(std::llround(span * eased));
        // Never past the figure, whatever the rounding.
        shown_ = to_ > from_ ? std::min(shown_, to_) : std::max(shown_, to_);
    }
    return shown_ != before;
}

}  // namespace Vellum
