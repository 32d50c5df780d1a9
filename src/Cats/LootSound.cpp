/*
 * Plays the clip once for each loot notification received between Start and OnDestroy, through the
 * audio source found on the same object.
 */
#include "Cats/LootSound.hpp"

#include "Framework/NotificationCenter.hpp"
#include "Platform/Audio/AudioClip.hpp"
#include "Platform/Audio/AudioSource.hpp"

using namespace Vellum;

void LootSound::Start() {
    source_.reset(getComponent<Platform::AudioSource>());
    // A clip assigned before Start is kept; the default sound is loaded only when none is set.
    if (!clip) clip = Platform::AudioClip::Load(kPickupSound);
    NotificationCenter::AttachListener(Events::CollectedLoot, EventCallback::Bind<&LootSound::onCollectedLoot>(this));
    listening_ = true;
}

void LootSound::OnDestroy() {
    // Detaches only what Start attached, so destruction before Start does nothing here.
    if (listening_) {
        NotificationCenter::DetachListener(Events::CollectedLoot, EventCallback::Bind<&LootSound::onCollectedLoot>(this));
    }
    listening_ = false;
}

void LootSound::onCollectedLoot(EventArgs&) {
    if (auto* source = source_.get(); source && clip) source->PlayOneShot(clip);
}
