/*
 * Keeps the music and sound-effect switches in step across three places: the member flags, the
 * stored preferences and the mixer levels. Awake fills in missing preferences, Start pushes the
 * stored values through the setters, and later changes take the same path, so each one is saved at
 * once.
 */
#include "Account/SettingsManager.hpp"

#include "Platform/Audio/AudioDevice.hpp"
#include "Platform/Audio/AudioMixer.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Preferences.hpp"
#include "Platform/StateDump.hpp"

#include <nlohmann/json.hpp>

using namespace Vellum::Platform;

void SettingsManager::Awake() {
    Singleton::Awake();
    // Singleton::Awake can leave this object destroyed; it must then not touch the preferences.
    if (isDestroyed()) return;
    auto& preferences = engine().preferences();
    for (const char* key : {kMusicKey, kSfxKey}) {
        if (!preferences.HasKey(key)) preferences.SetInt(key, 1);
    }
    preferences.Save();
}

void SettingsManager::Start() {
    auto& preferences = engine().preferences();
    // Any nonzero value counts as on, and the setter writes it back normalized: a stored 2 becomes
    // 1.
    setMusicActive(preferences.GetInt(kMusicKey, 1) != 0);
    setSFXActive(preferences.GetInt(kSfxKey, 1) != 0);
    registerDump();
}

AudioMixer& SettingsManager::mixer() { return masterMixer ? *masterMixer : AudioDevice::of(engine()).mixer(); }

void SettingsManager::apply(const char* parameter, const char* key, bool value) {
    mixer().SetFloat(parameter, value ? kOnDecibels : kOffDecibels);
    auto& preferences = engine().preferences();
    preferences.SetInt(key, value ? 1 : 0);
    preferences.Save();
}

void SettingsManager::setMusicActive(bool value) {
    isMusicActive = value;
    apply("music", kMusicKey, value);
}

void SettingsManager::setSFXActive(bool value) {
    isSFXActive = value;
    apply("sfx", kSfxKey, value);
}

void SettingsManager::registerDump() {
    Ref<SettingsManager> self(this);
    stateDump(engine()).add("settings", [self] {
        if (!self) return std::string("null");
        // Levels are read from the mixer rather than derived from the flags, so the dump reveals a
        // mismatch.
        float music = 0, sfx = 0;
        self->mixer().GetFloat("music", music);
        self->mixer().GetFloat("sfx", sfx);
        return nlohmann::json{{"music", self->isMusicActive},
                              {"sfx", self->isSFXActive},
                              {"musicDecibels", music},
                              {"sfxDecibels", sfx}}
            .dump();
    });
}
