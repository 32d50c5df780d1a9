/*
 * Runs the adventure screen: pages through the maps, spends a ticket on a run, counts the taps on
 * the building and hands out a cat with a yarn ball. Starting a run draws the reward and sends it
 * with the ticket as one operation; the taps drive the animator, and its end state lets the
 * startAdventure routine await the answer and show what was granted. running_, runReward_ and
 * runGrant_ carry the run between these steps, and running_ also blocks paging and a second start.
 * The ticket count is a local copy, corrected by reading the balance from the service.
 */
#include "Adventure/AdventureManager.hpp"
#include "Framework/SaturatingAdd.hpp"

#include "Account/AuthManager.hpp"
#include "Account/PlayerDataManager.hpp"
#include "Account/PlayerInformationView.hpp"
#include "Adventure/AdventureDraw.hpp"
#include "Cats/CatDataManager.hpp"
#include "Cats/GiftDataManager.hpp"
#include "Framework/JsonWholeNumber.hpp"
#include "Framework/LocalizedText.hpp"
#include "Framework/ServiceRetry.hpp"
#include "Platform/Assets.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Physics/Collider2D.hpp"
#include "Platform/Render/TextureCache.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/Sprites/Animator.hpp"
#include "Platform/Sprites/SpriteRenderer.hpp"
#include "Platform/StateDump.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Quests/RewardModel.hpp"
#include "Summon/RewardController.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <stdexcept>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

constexpr const char* kAdventureDump = "adventure";

// Through the running engine, not the component's object: GiveTicket runs on a plain instance.
ServiceHub* services() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->facility<ServiceHub>() : nullptr;
}

// Asks before calling Instance(), so callers get a null they can test when there is no catalogue.
CatDataManager* catsOrNull() { return CatDataManager::IsInitialized() ? &CatDataManager::Instance() : nullptr; }

}  // namespace

// ---- Life ----

void AdventureManager::Awake() {
    registerDump();
    Ref<AdventureManager> self(this);
    // The maps may arrive when the component is already gone, so the callback holds a Ref and
    // tests it. Until they arrive `maps` is empty: paging does nothing and currentMap() gives
    // null, which keeps a run from starting.
    engine().assets().loadTextAsync(kMapsPath, [self](TextAssetResult result) {
        if (!self) return;
        self->parseMapsInfo(result);
        if (!self->maps.empty()) self->gotoPage(0);
    });
}

void AdventureManager::Start() {
    NotificationCenter::AttachListener(Events::TappedBuilding,
                                       EventCallback::Bind<&AdventureManager::DecrementAdventureTime>(this));
    listening_ = true;
    updateTickets();
    if (auto* hub = services()) {
        Ref<AdventureManager> self(this);
        balanceUpdated_ = hub->balances().onBalanceUpdated([self](const std::string& currencyId) {
            if (self) self->onBalanceUpdated(currencyId);
        });
    }
    if (AuthManager::IsInitialized() && AuthManager::Instance().isFirstTimePlay) {
        // The tutorial's player finishes the run before leaving.
        if (auto* back = engine().find(kBackToMain)) {
            if (auto* button = back->getComponent<Button>()) button->interactable = false;
        }
    }
}

void AdventureManager::OnDestroy() {
    // Only a listener that Start attached is detached; a component destroyed before its Start has
    // none.
    if (listening_) {
        NotificationCenter::DetachListener(Events::TappedBuilding,
                                           EventCallback::Bind<&AdventureManager::DecrementAdventureTime>(this));
        listening_ = false;
    }
    balanceUpdated_.reset();
    if (dumpRegistered_) {
        if (auto* dump = engine().facility<StateDump>()) dump->remove(kAdventureDump);
        dumpRegistered_ = false;
    }
}

void AdventureManager::registerDump() {
    Ref<AdventureManager> self(this);
    stateDump(engine()).add(kAdventureDump, [self] {
        // The answer stays valid JSON even when the component is gone.
        if (!self) return std::string("null");
        const MapModel* map = self->currentMap();
        nlohmann::json out{{"mapIndex", self->pageIndex},
                           {"mapName", map ? map->name : std::string()},
                           {"mapCount", self->maps.size()},
                           {"tickets", self->adventureTickets},
                           {"taps", self->currentTapCounts},
                           {"tapCounts", self->TapCounts},
                           {"running", self->running_}};
        return out.dump();
    });
    dumpRegistered_ = true;
}

// ---- Maps and pages ----

void AdventureManager::parseMapsInfo(const TextAssetResult& result) {
    if (!result.success) {
        Log::error(std::string("Adventure maps could not be loaded from ") + kMapsPath + ": " + result.error);
        return;
    }
    // Entries are gathered in a local list and moved into `maps` at the very end, so a damaged
    // file leaves `maps` as it was instead of half filled. A missing "name" or "obtainableCats",
    // or a cat id that is not a whole number, throws and rejects the whole file; a missing
    // "nameEN" only leaves the English name unset.
    std::vector<MapModel> parsed;
    try {
        const auto json = nlohmann::json::parse(result.text);
        for (const auto& entry : json.at("data")) {
            MapModel map;
            map.name = entry.at("name").get<std::string>();
            if (auto english = entry.find("nameEN"); english != entry.end() && english->is_string()) {
                map.englishName = english->get<std::string>();
            }
            for (const auto& id : entry.at("obtainableCats")) {
                const auto catID = jsonWholeNumber32(id);
                if (!catID) throw std::runtime_error("map \"" + map.name + "\" lists a cat id that is not a whole number: " + id.dump());
                map.obtainableCats.push_back(*catID);
            }
            parsed.push_back(std::move(map));
        }
    } catch (const std::exception& e) {
        Log::error(std::string("Adventure maps file ") + kMapsPath + " is damaged: " + e.what());
        return;
    }
    maps = std::move(parsed);
    Log::info("Loaded Raw Json:" + result.text);
}

// Null while no maps are loaded or the index lies outside them, so callers test it. The pointer
// leads into `maps` and must not be kept across parseMapsInfo, which replaces that list.
const MapModel* AdventureManager::currentMap() const {
    if (pageIndex < 0 || pageIndex >= static_cast<int>(maps.size())) return nullptr;
    return &maps[static_cast<std::size_t>(pageIndex)];
}

void AdventureManager::ToNextPlace() {
    if (maps.empty() || running_) return;
    // The pages form a ring: with 3 maps, going on from page 2 gives 0, and ToPreviousPlace takes
    // page 0 to 2.
    pageIndex = pageIndex + 1 >= static_cast<int>(maps.size()) ? 0 : pageIndex + 1;
    gotoPage(pageIndex);
}

void AdventureManager::ToPreviousPlace() {
    if (maps.empty() || running_) return;
    pageIndex = pageIndex - 1 < 0 ? static_cast<int>(maps.size()) - 1 : pageIndex - 1;
    gotoPage(pageIndex);
}

std::vector<std::int32_t> AdventureManager::unlockedCatsOfCurrentMap() const {
    std::vector<std::int32_t> held;
    const MapModel* map = currentMap();
    auto* cats = catsOrNull();
    if (!map || !cats) return held;
    for (auto id : map->obtainableCats) {
        if (cats->isCatAvailable(id)) held.push_back(id);
    }
    return held;
}

void AdventureManager::gotoPage(int index) {
    Log::info("goto page: " + std::to_string(index));
    if (index < 0 || index >= static_cast<int>(maps.size())) {
        Log::error("Adventure: there is no map " + std::to_string(index) + " (" + std::to_string(maps.size()) +
                   " maps)");
        return;
    }
    // Set before the steps below, because unlockedCatsOfCurrentMap, loadForeground and
    // loadBackground find their map through pageIndex and not through an argument.
    pageIndex = index;
    const MapModel& map = maps[static_cast<std::size_t>(index)];
    const auto unlockedCats = unlockedCatsOfCurrentMap();
    loadForeground();
    loadBackground();
    if (TitleName) SetText(*TitleName, LocalText::both(map.name, map.englishName));
    if (CollectionProgressText) {
        SetText(*CollectionProgressText, "Adventure.MapProgress", unlockedCats.size(), map.obtainableCats.size());
    }
    placeCatsGrid(map.obtainableCats, unlockedCats);
}

namespace {

void loadSpriteInto(const Ref<SpriteRenderer>& target, std::string path) {
    auto* cache = textureCache();
    if (!target || !cache) return;
    // The sprite arrives later, so the renderer is captured as a Ref and tested again on arrival.
    // The old picture stays up until then, and for good if the loading fails.
    cache->loadSpriteAsync(std::move(path), [target](SpriteLoadResult loaded) {
        if (loaded.success && target) target->sprite = loaded.sprite;
    });
}

}  // namespace

void AdventureManager::loadForeground() {
    if (const MapModel* map = currentMap()) loadSpriteInto(ForegroundImage, kMapArtFolder + map->name + "/" + map->name + ".png");
}

void AdventureManager::loadBackground() {
    if (const MapModel* map = currentMap()) {
        loadSpriteInto(BackgroundImage, kMapArtFolder + map->name + "/" + map->name + "背景.png");
    }
}

void AdventureManager::placeCatsGrid(const std::vector<std::int32_t>& mapProvideCats,
                                     const std::vector<std::int32_t>& unlockedCats) {
    // Clears the icons of the page shown before. CatIcon itself is spared because the new copies
    // are made from it.
    for (auto* icon : engine().findObjectsWithTag(kCatIconTag)) {
        if (icon != CatIcon.get()) engine().destroy(*icon);
    }
    if (!CatIcon || !CatGrid) return;
    // The grid places the copies, six to a row, each row centred.
    const int count = static_cast<int>(mapProvideCats.size());
    for (int i = 0; i < count; ++i) {
        const std::int32_t id = mapProvideCats[static_cast<std::size_t>(i)];
        SceneObject& copy = engine().instantiate(*CatIcon, CatGrid.get());
        copy.setName("AdventureCatIcon" + std::to_string(id));
        copy.transform().setLocalScale({1, 1, 1});
        copy.SetActive(true);
        const bool held = std::find(unlockedCats.begin(), unlockedCats.end(), id) != unlockedCats.end();
        // Only held cats get their portrait by id; for the others the copy keeps the template's
        // look, which is how a cat not yet found appears.
        if (auto* portrait = copy.getComponentInChildren<CatIconController>(true); portrait && held) {
            portrait->changeCatIconByID(id);
        }
        if (auto* image = copy.getComponent<Image>()) image->setEnabled(true);
    }
}

// ---- Tickets ----

void AdventureManager::updateTickets() {
    // A balance update that arrives while the screen is inactive starts no routine, and the count
    // stays as it was.
    if (!sceneObject().activeInHierarchy()) return;
    StartRoutine(fetchTickets());
}

Routine AdventureManager::fetchTickets() {
    auto* hub = services();
    if (!hub) co_return;
    GetBalancesOptions options;
    options.itemsPerFetch = kBalancesPerFetch;
    // The balances come a page at a time; follow the pages until the tickets show up.
    for (;;) {
        // Each turn asks for the page at startIndex, which the end of the loop moves to nextIndex.
        // The loop ends at the ticket entry, at a failed request or after the last page; in the
        // last two cases the count keeps its earlier value.
        auto request = hub->balances().getBalances(options);
        auto done = co_await request;
        if (!done.succeeded()) {
            Log::error("Adventure tickets could not be read: " + done.errorMessage());
            co_return;
        }
        const auto& page = done.result();
        for (const auto& entry : page.balances) {
            if (entry.currencyId == ticketBalanceID) {
                adventureTickets = static_cast<std::int32_t>(entry.balance);
                showTickets();
                co_return;
            }
        }
        if (!page.hasNext) {
            Log::error(std::string("The balances have no ") + ticketBalanceID + " entry");
            co_return;
        }
        options.startIndex = page.nextIndex;
    }
}

void AdventureManager::showTickets() {
    if (AdventureTicketsText) AdventureTicketsText->text = std::to_string(adventureTickets);
}

void AdventureManager::onBalanceUpdated(const std::string& currencyId) {
    Log::info("The currency that was updated was " + currencyId);
    if (currencyId == ticketBalanceID) {
        updateTickets();
    } else {
        Log::info("Not Tickets!");
    }
}

void AdventureManager::GiveTicket() {
    adventureTickets += 1;
    showTickets();
    auto* hub = services();
    if (!hub) {
        Log::error("No economy service: the daily adventure ticket is not granted");
        return;
    }
    logWriteFailure(hub->balances().incrementBalance(ticketBalanceID, 1), "Granting the daily adventure ticket");
}

// ---- The run ----

Collider2D* AdventureManager::buildingCollider() const {
    return ForegroundImage ? ForegroundImage->getComponent<Collider2D>() : nullptr;
}

// Locks the start button and hides the ways off the page during a run. Whatever ends a run has to
// call this with false, or they stay locked; StopAdventure and the refused branch of
// startAdventure both do.
void AdventureManager::setControlsForRun(bool running) {
    if (StartAdventureButton) StartAdventureButton->interactable = !running;
    for (const auto* control : {&LeftArrow, &RightArrow, &BackToMainButton}) {
        if (*control) (*control)->SetActive(!running);
    }
}

// Used at the start of a run and after a refused one. A "done" flag or a pending "doing" trigger
// left from earlier taps could otherwise move the animator on before the first new tap. Play with
// time 0 restarts idle from its beginning.
void AdventureManager::resetBuilding() {
    currentTapCounts = 0;
    if (ForegroundAnim) {
        ForegroundAnim->SetBool("done", false);
        ForegroundAnim->ResetTrigger("doing");
        ForegroundAnim->Play("idle", -1, 0);
    }
}

void AdventureManager::OnClickStartAdventure() {
    if (running_) return;
    if (adventureTickets < 1) {
        Log::info("冒險票劵不足，無法冒險");
        if (TicketInsufficientPanel) TicketInsufficientPanel->SetActive(true);
        return;
    }
    const MapModel* map = currentMap();
    if (!map) {
        Log::error("Adventure: no map is shown; the run does not start");
        return;
    }
    // The reward is drawn as the run starts, so that the ticket and what it pays for are one
    // operation; the player sees it after the taps.
    auto reward = drawReward(map->obtainableCats, "the run does not start");
    // The draw comes before any state is changed: when it gives nothing, running_ is still false,
    // the controls are untouched and no ticket is spent.
    if (!reward) return;
    Log::info("冒險出發!");
    running_ = true;
    // Every run starts from the idle building and needs all its taps again.
    resetBuilding();
    setControlsForRun(true);
    // The last counted tap and StopAdventure both switch the collider off, so each run has to
    // switch it on again.
    if (auto* collider = buildingCollider()) collider->setEnabled(true);
    NotificationCenter::NotifyEvent(EventArgs(Events::QuestEvent, std::string(QuestKeys::StartAdventure)));
    // The local count drops at once, ahead of the service's answer. If the operation is refused,
    // startAdventure calls updateTickets to read the real balance back.
    adventureTickets -= 1;
    showTickets();
    // Both members must be set before the routine starts: startAdventure awaits runGrant_, and
    // StopAdventure shows runReward_.
    runReward_ = *reward;
    runGrant_ = sendReward(*reward, true);
    StartRoutine(startAdventure());
}

void AdventureManager::DecrementAdventureTime(EventArgs&) {
    // Taps outside a run, or after its last one, do not count: the run always ends.
    if (!acceptsTaps()) return;
    currentTapCounts += 1;
    // Were TapCounts 5, taps 1 to 4 would leave "done" false and the fifth would set it and switch
    // the collider off. The flag is set ahead of the "doing" trigger below, so the transition
    // which that trigger starts already sees the right value.
    const bool done = currentTapCounts == TapCounts;
    if (ForegroundAnim) ForegroundAnim->SetBool("done", done);
    if (done) {
        if (auto* collider = buildingCollider()) collider->setEnabled(false);
    }
    if (ForegroundAnim) {
        // Idle is restarted before the trigger, so a tap that lands while the building still
        // reacts to the one before cuts that reaction short and starts a new one.
        ForegroundAnim->Play("idle", -1, 0);
        ForegroundAnim->SetTrigger("doing");
    }
}

// Waits in two steps: until the animator has entered kEndState, and then until that state has
// played through once, a normalizedTime of 1 being one full pass. Without an animator both
// conditions hold at once and the routine goes straight on to the grant.
Routine AdventureManager::startAdventure() {
    Ref<Animator> anim = ForegroundAnim;
    auto closed = [anim] { return !anim || anim->currentStateName() == kEndState; };
    co_await WaitUntil{closed};
    auto playedThrough = [anim] { return !anim || anim->GetCurrentAnimatorStateInfo().normalizedTime >= 1; };
    co_await WaitUntil{playedThrough};

    // The ticket and the reward went as one operation when the run started; a refused one
    // spent nothing and gives nothing.
    if (runGrant_) {
        // The wait runs on a local copy, so it does not depend on the member staying set; the
        // member is cleared once the answer is in.
        auto grant = *runGrant_;
        auto granted = co_await grant;
        runGrant_.reset();
        // A refused run ends here and not through StopAdventure, which finds no kept reward once
        // runReward_ is cleared and would draw and grant another one. The steps that free the
        // controls are therefore repeated here, and the balance is read again to undo the local
        // decrement.
        if (!granted.succeeded()) {
            Log::error("The adventure ticket could not be spent (" + granted.errorMessage() +
                       "); the run ends without a reward");
            runReward_.reset();
            running_ = false;
            currentTapCounts = 0;
            setControlsForRun(false);
            if (StartAdventureCaption) SetText(*StartAdventureCaption, kStartCaptionKey);
            resetBuilding();
            updateTickets();
            co_return;
        }
    }
    currentTapCounts = 0;
    StopAdventure();
}

void AdventureManager::StopAdventure(EventArgs&) { StopAdventure(); }

void AdventureManager::StopAdventure() {
    running_ = false;
    setControlsForRun(false);
    if (StartAdventureCaption) SetText(*StartAdventureCaption, kStartCaptionKey);
    if (auto* collider = buildingCollider()) collider->setEnabled(false);
    if (ForegroundAnim) {
        ForegroundAnim->SetBool("done", false);
        ForegroundAnim->Play("idle", -1, 0);
    }
    // A run's reward was granted with its ticket: it is only shown now.
    if (runReward_) {
        // Copied out and cleared before it is shown, so a later stop cannot show the same reward
        // twice.
        const AdventureReward reward = *runReward_;
        runReward_.reset();
        showReward(reward);
        return;
    }
    // No reward is waiting, so this stop does not belong to a paid run: a reward is drawn from the
    // current map and granted without a ticket.
    if (const MapModel* map = currentMap()) generateReward(map->obtainableCats);
}

// ---- The reward ----

std::optional<AdventureManager::AdventureReward> AdventureManager::drawReward(const std::vector<std::int32_t>& providedCatIDs,
                                                                             const char* otherwise) {
    auto* cats = catsOrNull();
    if (!cats) {
        Log::error(std::string("Adventure: no cat catalogue; ") + otherwise);
        return std::nullopt;
    }
    // Ids the catalogue does not know are logged and left out, so the draw works on real records.
    // If none remain, drawCat returns null and nothing is rewarded.
    std::vector<const CatModel*> mapCats;
    for (auto id : providedCatIDs) {
        if (const CatModel* cat = cats->getCatDatabaseByID(id)) {
            mapCats.push_back(cat);
        } else {
            Log::error("Adventure map cat " + std::to_string(id) + " is not in the cat catalogue");
        }
    }
    CatModel* target = nullptr;
    if (AuthManager::IsInitialized() && AuthManager::Instance().isFirstTimePlay) {
        // A first-time player gets this one cat whatever the map offers; no random number is drawn
        // and mapCats is not used.
        target = cats->getCatDatabaseByID(kTutorialCatID);
    } else {
        auto& random = engine().random();
        AdventureDraw::Source source{[&random] { return random.range(0.0f, 1.0f); },
                                     [&random](int count) { return random.range(0, count); }};
        const CatModel* drawn = AdventureDraw::drawCat(mapCats, source);
        if (!drawn) {
            const MapModel* map = currentMap();
            Log::error("Adventure on " + (map ? map->name : std::string("an unknown map")) +
                       ": the map has no cat of a tier the draw can give; " + otherwise);
            return std::nullopt;
        }
        // drawCat gives back a const pointer, while AdventureReward keeps a mutable one, so the
        // record is looked up again by its id.
        target = cats->getCatDatabaseByID(drawn->id);
    }
    return rewardFor(target, otherwise);
}

// Settles once what the reward is. `held` is read before anything is granted and travels with the
// reward, because asking again after the grant could take a new cat for one already held. A tier
// missing from tierToFragmentMap gives 0 fragments. `otherwise` only completes the log message
// with what the caller does instead.
std::optional<AdventureManager::AdventureReward> AdventureManager::rewardFor(CatModel* targetCat, const char* otherwise) const {
    auto* cats = catsOrNull();
    if (!targetCat || !cats) {
        Log::error(std::string("Adventure: the reward cat is not in the catalogue; ") + otherwise);
        return std::nullopt;
    }
    const auto fragments = tierToFragmentMap.find(targetCat->tier);
    AdventureReward reward;
    reward.cat = targetCat;
    reward.held = cats->isCatAvailable(targetCat->id);
    reward.fragments = fragments == tierToFragmentMap.end() ? 0 : fragments->second;
    return reward;
}

void AdventureManager::generateReward(const std::vector<std::int32_t>& providedCatIDs) {
    if (auto reward = drawReward(providedCatIDs, "the run ends without a cat")) giveReward(reward->cat);
}

// Outside a run (no ticket): the reward is granted as one operation and shown once it landed.
void AdventureManager::giveReward(CatModel* targetCat) {
    auto reward = rewardFor(targetCat, "the run ends without a cat");
    if (!reward) return;
    Ref<AdventureManager> self(this);
    const AdventureReward given = *reward;
    // A refusal shows nothing here, as sendReward has already logged it. The Ref is tested because
    // the screen may be gone when the answer comes.
    sendReward(given, false).then([self, given](const ServiceTask<OperationResult>& done) {
        if (self && done.succeeded()) self->showReward(given);
    });
}

// The ticket (for a run), the cat (new, or the held one with its tier's fragments) and the
// yarn ball, all or none. What the services took is granted here whatever screen is open by
// then: the managers outlive the adventure screen.
ServiceTask<OperationResult> AdventureManager::sendReward(const AdventureReward& reward, bool withTicket) {
    auto* cats = catsOrNull();
    PlayerOperation operation((withTicket ? "Adventure run: cat " : "Adventure reward: cat ") + std::to_string(reward.cat->id));
    if (withTicket) operation.decrement(ticketBalanceID, 1);
    if (reward.held) {
        // The operation carries a copy with the fragments added, and the held record stays as it
        // is until the services accept. With 10 fragments held and 5 won, 15 is staged while the
        // record still says 10; the callback below adds the 5.
        CatModel withFragments = *cats->getAvailableCatByID(reward.cat->id);
        addKeepingInRange(withFragments.starFragments, reward.fragments,
                          "The star fragments of cat " + std::to_string(withFragments.id));
        cats->StageCat(operation, withFragments, false);
        // A gift box given to the cat meanwhile waits for this record, as for an upgrade.
        cats->BeginCatWrite(reward.cat->id);
    } else {
        cats->StageCat(operation, *reward.cat, true);
    }
    bool yarnBall = false;
    if (GiftDataManager::IsInitialized()) {
        // The result is kept because the callback may report the ball as granted or refused only
        // if it was staged. When it is false, the ticket and the cat still go out without it.
        yarnBall = GiftDataManager::Instance().StageGifts(operation, kYarnBallGiftID, 1);
    } else {
        Log::error("Adventure: no gift manager; the yarn ball is not granted");
    }
    auto answer = PlayerDataManager::Instance().Apply(operation);
    // The callback captures the reward by value and not `this`, since the answer may come after
    // the screen is closed. The managers are looked up again and tested for the same reason.
    answer.then([reward, yarnBall](const ServiceTask<OperationResult>& done) {
        // Pairs with BeginCatWrite above. It runs before the outcome is tested, so a refused
        // operation releases the cat too; leaving early without it would keep waiting gifts
        // waiting.
        if (reward.held && CatDataManager::IsInitialized()) CatDataManager::Instance().EndCatWrite(reward.cat->id);
        if (!done.succeeded()) {
            // Reports the refusal for the same gift and amount that StageGifts was given; the two
            // have to match, as do those of GiftsGranted below.
            if (yarnBall && GiftDataManager::IsInitialized()) GiftDataManager::Instance().GiftsRefused(kYarnBallGiftID, 1);
            Log::error("Adventure: the reward (cat " + std::to_string(reward.cat->id) + ") was not granted: " +
                       done.errorMessage());
            return;
        }
        if (CatDataManager::IsInitialized()) {
            auto& cats = CatDataManager::Instance();
            if (CatModel* record = reward.held ? cats.getAvailableCatByID(reward.cat->id) : nullptr) {
                // Only the fragments move, so what changed on the cat meanwhile stays.
                addKeepingInRange(record->starFragments, reward.fragments,
                                  "The star fragments of cat " + std::to_string(record->id));
            } else {
                cats.CatGranted(*reward.cat);
            }
        }
        if (yarnBall && GiftDataManager::IsInitialized()) GiftDataManager::Instance().GiftsGranted(kYarnBallGiftID, 1);
    });
    return answer;
}

void AdventureManager::showReward(const AdventureReward& reward) {
    CatModel* targetCat = reward.cat;
    if (adventureSFX) adventureSFX->Play();
    if (RewardController) RewardController->SetActive(true);
    RewardModel catReward;
    catReward.name = targetCat->name;
    catReward.rewardType = RewardType::cat;
    // For a cat already held the count is its fragments, and the panel below gets null in place of
    // the cat; a new cat counts as 1 and is passed along.
    catReward.count = reward.held ? reward.fragments : 1;
    RewardModel yarnBall;
    yarnBall.name = kYarnBallName;
    yarnBall.rewardType = RewardType::item;
    yarnBall.count = 1;
    // Inside this class the member RewardController hides the class of the same name, so the type
    // needs its leading `::`.
    if (auto* panel = RewardController ? RewardController->getComponent<::RewardController>() : nullptr) {
        panel->ShowRewards({catReward, yarnBall}, reward.held ? nullptr : targetCat);
    } else {
        Log::error("Adventure: no reward panel to show the run's rewards on");
    }
    // Builds the page again, so the grid and the progress count take in a cat just won.
    gotoPage(pageIndex);
}
