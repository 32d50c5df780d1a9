/*
 * Runs the reveal as a state machine. Play builds the cards and starts Charging, Update moves on
 * through Turning to Shown by unscaled time, and finish returns to Idle and hands the rewards to
 * the reward panel. A tap takes the short way through showAll or finish. The phase clock restarts
 * on entering Charging, Turning and Shown. Cards turn from the front of the list, so turned_ is
 * both the number already begun and the index of the next one.
 */
#include "Summon/SummonReveal.hpp"

#include "Cats/CatDataManager.hpp"
#include "Framework/LocalizedText.hpp"
#include "Platform/Audio/AudioClip.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/StateDump.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Text.hpp"
#include "Summon/RewardController.hpp"
#include "Summon/RewardItemController.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

constexpr const char* kRevealDump = "summonReveal";
constexpr const char* kOverlay = "SummonReveal";

const char* phaseName(SummonReveal::Phase phase) {
    switch (phase) {
        case SummonReveal::Phase::Idle: return "idle";
        case SummonReveal::Phase::Charging: return "charging";
        case SummonReveal::Phase::Turning: return "turning";
        case SummonReveal::Phase::Shown: return "shown";
    }
    return "idle";
}

void setActive(SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// The guarantee's prize is rare whatever its kind. A cat's tier is looked up by name, so a cat the
// database does not return, or any cat asked about before the manager is initialized, counts as
// not rare.
bool SummonReveal::isRare(const RewardModel& reward) {
    if (reward.guaranteePrize) return true;
    if (reward.rewardType != RewardType::cat || !CatDataManager::IsInitialized()) return false;
    const CatModel* cat = CatDataManager::Instance().getCatDatabaseByName(reward.name);
    return cat && (cat->tier == "S" || cat->tier == "A");
}

int SummonReveal::rareCards() const {
    return static_cast<int>(std::count_if(cards_.begin(), cards_.end(), [](const Card& card) { return card.rare; }));
}

void SummonReveal::Awake() { registerDump(); }

void SummonReveal::OnDestroy() {
    if (dumpRegistered_) {
        if (auto* dump = engine().facility<StateDump>()) dump->remove(kRevealDump);
        dumpRegistered_ = false;
    }
}

void SummonReveal::registerDump() {
    // The callback holds a Ref instead of `this`, so it can answer the JSON value null when the
    // component no longer resolves.
    Ref<SummonReveal> self(this);
    stateDump(engine()).add(kRevealDump, [self] {
        if (!self) return std::string("null");
        return nlohmann::json{{"phase", phaseName(self->phase_)},
                              {"cards", self->cardCount()},
                              {"turned", self->turned_},
                              {"rare", self->rareCards()},
                              {"sounds", self->played_}}
            .dump();
    });
    dumpRegistered_ = true;
}

// Starting again drops the cards of a reveal still running. The rewards are stored before the
// scene check because finish passes on the stored list, so the player still gets the reward panel
// when the overlay cannot be used.
void SummonReveal::Play(const std::vector<RewardModel>& rewards) {
    clearCards();
    rewards_ = rewards;
    played_.clear();
    SceneObject* overlay = sceneObject().findChild(kOverlay);
    if (!cardTemplate || !cardContainer || !overlay) {
        Log::error("Summon reveal: the overlay, its cards' template or their container is missing; showing the "
                   "reward panel at once");
        finish();
        return;
    }
    overlay->SetActive(true);
    for (const auto& reward : rewards_) {
        SceneObject& object = engine().instantiate(*cardTemplate, cardContainer.get());
        object.SetActive(true);
        setActive(object.findChild("Back"), true);
        setActive(object.findChild("Front"), false);
        if (auto* item = object.getComponentInChildren<RewardItemController>(true)) item->assignRewardData(reward);
        const bool rare = isRare(reward);
        setActive(object.findChild("Front/Glow"), rare);
        // The -1 marks a card that has not begun to turn; animate leaves such cards alone.
        cards_.push_back({Ref<SceneObject>(&object), reward, rare, -1});
    }
    turned_ = 0;
    phaseTime_ = 0;
    phase_ = Phase::Charging;
    setStoneOpen(false);
    if (hint) SetText(*hint, "Summon.RevealHint");
    playSound(stoneClip);
}

void SummonReveal::playSound(const std::shared_ptr<AudioClip>& clip) {
    if (!sound || !clip) return;
    sound->PlayOneShot(clip);
    played_.push_back(clip->name());
}

void SummonReveal::OnTapped() {
    switch (phase_) {
        case Phase::Charging:
        case Phase::Turning: showAll(); break;
        case Phase::Shown: finish(); break;
        case Phase::Idle: break;
    }
}

// The stone and the cards are never shown together. Resetting the scale undoes the swelling that
// animate applied while charging, so the next reveal starts at normal size.
void SummonReveal::setStoneOpen(bool open) {
    if (stone) {
        stone->SetActive(!open);
        stone->transform().setLocalScale({1, 1, 1});
    }
    if (stoneGlow) stoneGlow->sceneObject().SetActive(!open);
    if (cardContainer) cardContainer->SetActive(open);
}

// Setting the card's clock to 0 is what starts its turn; animate does the rest on the following
// calls.
void SummonReveal::turnNext() {
    if (turned_ >= cardCount()) return;
    Card& card = cards_[static_cast<std::size_t>(turned_)];
    card.turnedFor = 0;
    ++turned_;
    playSound(card.rare ? rareClip : flipClip);
}

void SummonReveal::showAll() {
    setStoneOpen(true);
    // Looked up before turned_ moves to the end, since it covers only the cards not yet begun.
    // However many rare ones are left, their sound plays once, and not at all if they have already
    // turned.
    const bool anyRareLeft = std::any_of(cards_.begin() + turned_, cards_.end(), [](const Card& c) { return c.rare; });
    for (auto& card : cards_) {
        // A card caught in mid-turn keeps its clock and finishes turning during Shown.
        if (card.turnedFor < 0) card.turnedFor = turnSeconds;  // shown face up at once
    }
    turned_ = cardCount();
    // A step of zero applies the new faces and widths now without advancing a card's clock.
    animate(0);
    if (anyRareLeft) playSound(rareClip);
    phase_ = Phase::Shown;
    phaseTime_ = 0;
    if (hint) SetText(*hint, "Summon.RevealContinue");
}

// The reveal is back to Idle with its list emptied before the reward panel is called, so nothing
// of this run remains if that call leads to a new Play. The played sounds stay readable until
// then.
void SummonReveal::finish() {
    clearCards();
    phase_ = Phase::Idle;
    setActive(sceneObject().findChild(kOverlay), false);
    std::vector<RewardModel> shown = std::exchange(rewards_, {});
    if (rewardController) {
        rewardController->ShowRewards(shown, nullptr);
    } else {
        Log::error("Summon reveal: no reward panel to show the rewards on");
    }
}

void SummonReveal::clearCards() {
    for (auto& card : cards_) {
        if (auto* object = card.object.get()) engine().destroy(*object);
    }
    cards_.clear();
    turned_ = 0;
}

void SummonReveal::animate(float dt) {
    // The stone swells and trembles while it charges; its light grows with it.
    if (phase_ == Phase::Charging && stone) {
        // The floor of 0.01 avoids dividing by zero when the charge time is set to 0. Halfway
        // through, t is 0.5: the scale is 1.15, give or take 0.02 of wobble, and the glow's alpha
        // is 0.65.
        const float t = std::clamp(phaseTime_ / std::max(chargeSeconds, 0.01f), 0.0f, 1.0f);
        const float wobble = 0.04f * std::sin(phaseTime_ * 40.0f) * t;
        const float scale = 1.0f + 0.3f * t + wobble;
        stone->transform().setLocalScale({scale, scale, 1});
        if (stoneGlow) stoneGlow->color.a = 0.3f + 0.7f * t;
    }
    // A card turns by narrowing to its edge, back showing, then widening with its face.
    for (auto& card : cards_) {
        SceneObject* object = card.object.get();
        if (!object || card.turnedFor < 0) continue;
        card.turnedFor += dt;
        const float t = std::clamp(card.turnedFor / std::max(turnSeconds, 0.01f), 0.0f, 1.0f);
        const bool face = t >= 0.5f;
        setActive(object->findChild("Back"), !face);
        setActive(object->findChild("Front"), face);
        // With a turn of 0.12 s, a card at 0.03 s has t = 0.25 and shows its back at half width;
        // at 0.06 s it swaps to its face at the minimum width of 0.05; at 0.09 s the face is at
        // half width.
        const float width = std::max(0.05f, std::abs(1.0f - 2.0f * t));
        // The clock keeps running after the turn ends, which drives the gentle 4% pulse of a rare
        // card.
        const float pop = card.rare && t >= 1.0f ? 1.0f + 0.04f * std::sin(card.turnedFor * 6.0f) : 1.0f;
        object->transform().setLocalScale({width * pop, pop, 1});
    }
}

void SummonReveal::Update() {
    if (phase_ == Phase::Idle) return;
    const float dt = engine().time().unscaledDeltaTime();
    phaseTime_ += dt;
    switch (phase_) {
        case Phase::Charging:
            animate(dt);
            if (phaseTime_ >= chargeSeconds) {
                setStoneOpen(true);
                phase_ = Phase::Turning;
                phaseTime_ = 0;
                // The first card turns at once, in the same frame the stone opens.
                turnNext();
            }
            break;
        // Card n, counted from 0, begins at n x cardSeconds: 0.15 s for the second, 0.30 s for the
        // third. The loop lets a long frame start several cards, so a slow device does not fall
        // behind.
        case Phase::Turning:
            while (turned_ < cardCount() && phaseTime_ >= turned_ * cardSeconds) turnNext();
            animate(dt);
            // Waits for the last card to finish turning: ten cards need 9 x 0.15 + 0.12 = 1.47 s.
            // With no cards the limit is negative, so the phase ends at its first update.
            if (turned_ >= cardCount() && phaseTime_ >= (cardCount() - 1) * cardSeconds + turnSeconds) {
                phase_ = Phase::Shown;
                phaseTime_ = 0;
                if (hint) SetText(*hint, "Summon.RevealContinue");
            }
            break;
        case Phase::Shown:
            animate(dt);
            if (phaseTime_ >= holdSeconds) finish();
            break;
        case Phase::Idle: break;
    }
}
