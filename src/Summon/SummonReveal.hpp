#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Quests/RewardModel.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Vellum::Platform {
class AudioClip;
class AudioSource;
class Image;
class Text;
}  // namespace Vellum::Platform

class RewardController;

// What a summon shows before its reward panel: the stone charges and opens (its sound),
// then the cards turn one at a time, the rare ones glowing with a sound of their own.
// A tap shows every card at once; a tap once they all show (or a short wait) opens the
// reward panel on the same rewards. It only shows: the summon has granted them already.
class SummonReveal : public Vellum::Platform::Component {
public:
    enum class Phase { Idle, Charging, Turning, Shown };

    // Scene references. The overlay is this component's own object.
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> stone;      // the stone's picture
    Vellum::Platform::Ref<Vellum::Platform::Image> stoneGlow;        // the light behind it
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> cardContainer;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> cardTemplate;  // inactive; children "Back", "Front"
    Vellum::Platform::Ref<Vellum::Platform::Text> hint;
    Vellum::Platform::Ref<Vellum::Platform::AudioSource> sound;
    std::shared_ptr<Vellum::Platform::AudioClip> stoneClip;
    std::shared_ptr<Vellum::Platform::AudioClip> flipClip;
    std::shared_ptr<Vellum::Platform::AudioClip> rareClip;
    Vellum::Platform::Ref<RewardController> rewardController;

    // Timings (seconds of unscaled time): a ten-draw shows every card within 0.6 + 10 x 0.15.
    float chargeSeconds = 0.6f;
    float cardSeconds = 0.15f;  // from one card's turn to the next
    float turnSeconds = 0.12f;  // one card turning over
    float holdSeconds = 0.6f;   // all shown, before the reward panel opens by itself

    // Starts the reveal of `rewards` (the reward panel's cards, in order).
    void Play(const std::vector<RewardModel>& rewards);
    // A tap on the overlay: every card at once, or, when they all show, the reward panel.
    void OnTapped();

    Phase phase() const { return phase_; }
    bool isPlaying() const { return phase_ != Phase::Idle; }
    int cardCount() const { return static_cast<int>(cards_.size()); }
    int turnedCards() const { return turned_; }
    int rareCards() const;
    // The sounds this reveal has played, in order (their clips' names).
    const std::vector<std::string>& playedSounds() const { return played_; }

    // A card that glows: a cat of tier S or A, or the guarantee's prize.
    static bool isRare(const RewardModel& reward);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Card {
        Vellum::Platform::Ref<Vellum::Platform::SceneObject> object;
        RewardModel reward;
        bool rare = false;
        float turnedFor = -1;  // seconds since it began turning (negative: not yet)
    };

    void turnNext();
    void showAll();
    void finish();
    void clearCards();
    void setStoneOpen(bool open);
    void animate(float dt);
    void registerDump();
    void playSound(const std::shared_ptr<Vellum::Platform::AudioClip>& clip);

    Phase phase_ = Phase::Idle;
    std::vector<Card> cards_;
    std::vector<RewardModel> rewards_;
    std::vector<std::string> played_;
    int turned_ = 0;
    float phaseTime_ = 0;
    bool dumpRegistered_ = false;
};
