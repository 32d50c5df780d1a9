#pragma once

#include <cstdint>

namespace Vellum {

// A figure on the screen that counts to its new value instead of jumping: a balance after a
// purchase or a claim runs up or down over a moment, easing out as it arrives. A large change
// takes only a little longer than a small one (it runs faster), and never more than
// kLongestSeconds. The true value is `target()` at once; only `shown()` lags.
class CountingNumber {
public:
    static constexpr float kShortestSeconds = 0.35f;  // a change of 1
    static constexpr float kLongestSeconds = 1.0f;
    // The longest a count waits for its figure to come into sight.
    static constexpr float kLongestHoldSeconds = 20.0f;

    // How long a change of `delta` (either sign) takes to count.
    static float secondsFor(std::int64_t delta);

    // Shows `value` at once (the first draw, or a screen that just opened).
    void snap(std::int64_t value);
    // Counts from what is shown now to `value`; a change while counting goes on from where it is.
    // The first value a number ever gets is shown at once.
    void countTo(std::int64_t value);
    // Moves on by `seconds`; true when the shown figure changed.
    bool advance(float seconds);
    // The same while the player can see the figure. Out of sight (under a window) it holds
    // where it is, so that the player sees the count once the figure shows again; after
    // kLongestHoldSeconds it counts all the same.
    bool advance(float seconds, bool seen);

    std::int64_t shown() const { return shown_; }
    std::int64_t target() const { return to_; }
    bool counting() const { return shown_ != to_; }

private:
    std::int64_t from_ = 0;
    std::int64_t to_ = 0;
    std::int64_t shown_ = 0;
    float elapsed_ = 0;
    float duration_ = 0;
    float held_ = 0;
    bool set_ = false;
};

}  // namespace Vellum
