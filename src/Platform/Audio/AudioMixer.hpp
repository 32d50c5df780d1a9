#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Vellum::Platform {

// A mixer with named parameters in decibels, each the volume of one group of
// sounds: "master" for everything, "music" and "sfx" for the sources routed to
// those groups. 0 dB is full volume, -80 dB (or lower) is silence.
class AudioMixer {
public:
    static constexpr float kSilentDecibels = -80.0f;

    AudioMixer();

    // False (and an error in the log) for a parameter the mixer does not expose.
    bool SetFloat(std::string_view name, float decibels);
    bool GetFloat(std::string_view name, float& decibels) const;
    bool ClearFloat(std::string_view name) { return SetFloat(name, 0); }

    // The linear gain of a group (its parameter times "master"), 0 to 1.
    float gain(std::string_view group) const;
    static float decibelsToGain(float decibels);

    // Called after any parameter changes.
    void setChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    std::map<std::string, float, std::less<>> parameters_;
    std::function<void()> changed_;
};

}  // namespace Vellum::Platform
