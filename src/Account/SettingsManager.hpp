#pragma once

#include "Framework/Singleton.hpp"

namespace Vellum::Platform {
class AudioMixer;
}

// The music and sound-effect switches: kept in the local store ("isMusicActive",
// "isSFXActive", 1 on, 0 off) and applied to the mixer's "music" and "sfx" volumes
// (0 dB on, -80 dB off).
class SettingsManager : public Vellum::Singleton<SettingsManager> {
public:
    static constexpr const char* kMusicKey = "isMusicActive";
    static constexpr const char* kSfxKey = "isSFXActive";
    static constexpr float kOnDecibels = 0.0f;
    static constexpr float kOffDecibels = -80.0f;

    // The mixer the switches set; null: the engine's sound output's.
    Vellum::Platform::AudioMixer* masterMixer = nullptr;

    bool IsMusicActive() const { return isMusicActive; }
    bool IsSFXActive() const { return isSFXActive; }

    void setMusicActive(bool value);
    void setSFXActive(bool value);

protected:
    void Awake() override;
    void Start() override;

private:
    Vellum::Platform::AudioMixer& mixer();
    void apply(const char* parameter, const char* key, bool value);
    void registerDump();

    bool isMusicActive = true;
    bool isSFXActive = true;
};
