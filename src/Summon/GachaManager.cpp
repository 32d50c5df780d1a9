/*
 * Runs the summon screen: loads the month's reward table, opens the buttons once it is usable, and
 * turns a press into draws, one charge and the grants. OnGachaButtonPressed checks the press,
 * startGacha makes the draws, and giveReward stages price and winnings on one operation. The
 * guarantee counter moves before the answer is known, so a refusal puts the saved value back.
 * tableState_ and charging_ together gate the buttons. If the answer comes after the screen has
 * closed, the winnings still reach the data managers and the cards wait in the engine.
 */
#include "Summon/GachaManager.hpp"
#include "Framework/SaturatingAdd.hpp"

#include "Account/PlayerDataManager.hpp"
#include "Cats/CatDataManager.hpp"
#include "Cats/GiftDataManager.hpp"
#include "Framework/InSight.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Assets.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/PlayerOperations.hpp"
#include "Platform/Services/ServiceTask.hpp"
#include "Platform/StateDump.hpp"
#include "Platform/WallClock.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Text.hpp"
#include "Summon/GachaDisplay.hpp"
#include "Summon/GachaDraw.hpp"
#include "Summon/GachaRewardNames.hpp"
#include "Summon/GachaTable.hpp"
#include "Summon/PickUpManager.hpp"
#include "Summon/RewardController.hpp"
#include "Summon/SummonCalendar.hpp"
#include "Summon/SummonReveal.hpp"

#include <nlohmann/json.hpp>

#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <numeric>
#include <stdexcept>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

// The same keys add the entries in registerDumps and remove them in OnDestroy.
constexpr const char* kGachaCountDump = "gachaCount";
constexpr const char* kFeaturedDump = "featured";

}  // namespace

// StoreCheckout.cpp has its own table with the same amounts, so a change here has to be made there
// too if both are to give alike for a held cat.
GachaManager::GachaManager() { tierToFragmentMap = {{"S", 15}, {"A", 10}, {"B", 5}, {"C", 3}, {"D", 2}}; }

void GachaManager::Awake() {
    registerDumps();
    _parseGachaDatabase();
}

void GachaManager::_parseGachaDatabase() {
    tableState_ = TableState::Loading;
    // The load can finish after the screen is destroyed; the Ref then tests false and the result
    // is dropped.
    Ref<GachaManager> self(this);
    engine().assets().loadTextAsync(kGachaDatabasePath, [self](TextAssetResult result) {
        if (self) self->_parseJson(result);
    });
}

void GachaManager::refuseTable(const std::string& why) {
    Log::error("Summon: " + why + "; the summon buttons stay closed and nothing is charged");
    // Unusable also counts as settled for firstFrameSetup, which then goes on to show the balances
    // without price tags or board data.
    tableState_ = TableState::Unusable;
    updateButtons();
}

void GachaManager::_parseJson(const TextAssetResult& result) {
    if (!result.success) {
        refuseTable("cannot load the summon table (" + result.error + ")");
        return;
    }
    _currentAvailableGacha.clear();
    Log::info("Loaded Raw Json:" + result.text);
    // The month is read once for each load, so a table already loaded stays in use when the month
    // turns.
    const int month = wallClock(engine()).now().month;
    try {
        auto entry = Summon::parseGachaMonth(result.text, month);
        if (!entry) {
            refuseTable("the summon table has no entry for month " + std::to_string(month));
            return;
        }
        // These are stored before they are checked. That does no harm, as a refusal below leaves
        // the state at Unusable and OnGachaButtonPressed goes no further than that.
        _currentBaseCost = entry->baseCost;
        _currentCostType = entry->costType;
        _currentAvailableGacha = std::move(entry->rewards);
    } catch (const std::exception& error) {
        refuseTable(std::string("the summon table is damaged: ") + error.what());
        return;
    }
    if (_currentBaseCost <= 0) {
        refuseTable("the summon's base cost is " + std::to_string(_currentBaseCost));
        return;
    }
    if (_currentAvailableGacha.empty()) {
        refuseTable("month " + std::to_string(month) + " of the summon table lists no rewards");
        return;
    }
    // Summed in 64 bits so large weights cannot overflow. A draw goes up to 100, so with weights
    // of 10, 30 and 40 a value of 90 still has 10 left after the last one and wins nothing. Such a
    // table is logged but still used.
    const std::int64_t weights =
        std::accumulate(_currentAvailableGacha.begin(), _currentAvailableGacha.end(), std::int64_t{0},
                        [](std::int64_t sum, const GachaModel& reward) { return sum + reward.probability; });
    if (weights < 100) {
        Log::error("Summon: the weights of month " + std::to_string(month) + " add up to " + std::to_string(weights) +
                   ", below 100; some draws will give nothing");
    }
    tableState_ = TableState::Ready;
    updateButtons();
}

namespace {

// What one summon grants, staged on copies until its operation succeeded.
struct SummonGrant {
    std::vector<RewardModel> cards;
    std::map<std::int32_t, std::int32_t> gifts;          // gift id -> count
    // For a held cat the copy starts from the player's record; for a new one, from the catalogue.
    std::map<std::int32_t, std::pair<CatModel, bool>> cats;  // cat id -> its progress after, new
    // Kept apart from the staged copies so that the answer can add just the gain to a record that
    // may have changed in the meantime.
    std::map<std::int32_t, std::int32_t> fragments;      // held cat id -> star fragments it gains
    std::map<std::string, std::int64_t> currencies;      // currency id -> amount
};

// Rewards the summon screen shows when it next opens: the player left it while the
// summon's operation was on its way.
struct HeldSummonRewards {
    std::vector<RewardModel> cards;
};

}  // namespace

void GachaManager::Start() { StartRoutine(firstFrameSetup()); }

// Waits until the table load has ended either way, since the price tags and the board are filled
// from its result. The balances and the listener do not depend on the table and are set up even
// when it was refused.
Routine GachaManager::firstFrameSetup() {
    auto settled = [this] { return tableState_ != TableState::Loading; };
    co_await WaitUntil(settled);
    if (tableState_ == TableState::Ready) {
        if (buttonUI) buttonUI->assignButtonData(_currentCostType, _currentBaseCost);
        if (bulletinBoard) {
            bulletinBoard->assignData(Summon::periodEnd(wallClock(engine()).now()), _currentAvailableGacha, gachaCount);
        }
    }
    currencyUpdate();
    // A summon answered while the player was elsewhere: its rewards show now.
    if (auto* held = engine().facility<HeldSummonRewards>(); held && !held->cards.empty() && rewardController) {
        // The exchange empties the held list, so these cards are shown once and not on every later
        // opening.
        rewardController->ShowRewards(std::exchange(held->cards, {}), nullptr);
    }
    if (!listening_) {
        NotificationCenter::AttachListener(Events::CurrencyUpdate,
                                           EventCallback::Bind<&GachaManager::currencyUpdateEventHandler>(this));
        listening_ = true;
    }
}

void GachaManager::OnDestroy() {
    // If the screen closes while the table is still loading, firstFrameSetup has not attached the
    // listener yet, and the flag keeps this from detaching it.
    if (listening_) {
        NotificationCenter::DetachListener(Events::CurrencyUpdate,
                                           EventCallback::Bind<&GachaManager::currencyUpdateEventHandler>(this));
        listening_ = false;
    }
    if (dumpsRegistered_) {
        if (auto* dump = engine().facility<StateDump>()) {
            dump->remove(kGachaCountDump);
            dump->remove(kFeaturedDump);
        }
        dumpsRegistered_ = false;
    }
}

void GachaManager::updateButtons() {
    // A change to either condition reaches the buttons only at the next call, so code that changes
    // one calls this afterwards.
    const bool open = tableState_ == TableState::Ready && !charging_;
    for (auto& button : summonButtons) {
        if (button) button->interactable = open;
    }
}

void GachaManager::currencyUpdate() {
    if (!PlayerDataManager::IsInitialized()) return;
    auto& player = PlayerDataManager::Instance();
    // Only sets the targets; Update moves the shown figures towards them.
    ticketsShown_.countTo(player.SummonTickets());
    gemsShown_.countTo(player.Gems());
    drawBalances();
}

void GachaManager::drawBalances() {
    if (summonTicketsText) summonTicketsText->text = std::to_string(ticketsShown_.shown());
    if (gemsText) gemsText->text = std::to_string(gemsShown_.shown());
}

void GachaManager::Update() {
    // Under the reveal and the reward panel the figures wait, and count once the player is back.
    const float seconds = engine().time().unscaledDeltaTime();
    const bool moved = countInSight(ticketsShown_, summonTicketsText.get(), sceneObject(), seconds);
    // The gem count is stepped on the left of the ||, with the ticket result on the right. The
    // other way round, short-circuiting would hold the gems still in each frame in which the
    // tickets moved.
    if (countInSight(gemsShown_, gemsText.get(), sceneObject(), seconds) || moved) drawBalances();
}

void GachaManager::currencyUpdateEventHandler(EventArgs&) { currencyUpdate(); }

// Takes a press through its checks in turn, and nothing is drawn or charged until all of them
// pass. charging_ lets one summon run at a time, which the single set of saved values for a
// refusal relies on.
void GachaManager::OnGachaButtonPressed(int times) {
    if (tableState_ != TableState::Ready) {
        Log::error("Summon refused: the summon table is not ready; nothing is charged");
        return;
    }
    if (charging_) {
        Log::info("Summon under way: the press is ignored");
        return;
    }
    if (!PlayerDataManager::IsInitialized()) {
        Log::error("Summon refused: no balances to pay with");
        return;
    }
    // Multiplied in 64 bits, so the balance checks compare against the full product: ten draws at
    // a base cost of 50 need 500.
    const std::int64_t cost = static_cast<std::int64_t>(times) * _currentBaseCost;
    auto& player = PlayerDataManager::Instance();
    const std::int32_t shownCost =
        static_cast<std::int32_t>(std::min<std::int64_t>(cost, std::numeric_limits<std::int32_t>::max()));
    if (_currentCostType == BalanceType::gem && player.Available(BalanceType::gem) < cost) {
        if (rewardController) rewardController->ShowInsufficientGemPanel(shownCost);
        return;
    }
    if (_currentCostType == BalanceType::summonTicket && player.Available(BalanceType::summonTicket) < cost) {
        if (rewardController) rewardController->ShowInsufficientSummonTicketPanel(shownCost);
        return;
    }
    if (times != 10 && times != 1) {
        Log::info("Huh?");
        return;
    }
    // Has to be set before startGacha, because giveReward can settle the summon within that call
    // and clear the flag again. Set afterwards, it would stay on and keep the buttons closed.
    charging_ = true;
    updateButtons();
    startGacha(times, shownCost);
}


// Makes all draws of one summon and keeps the guarantee counter. Each pass adds one to the counter
// until the first reward has been won in this summon, by draw or by guarantee; later passes leave
// it alone.
void GachaManager::startGacha(int times, std::int32_t cost) {
    if (_currentAvailableGacha.empty()) {
        Log::error("Summon: no rewards to draw from");
        // The press already set the flag, so leaving without clearing it would keep the buttons
        // closed.
        charging_ = false;
        updateButtons();
        return;
    }
    // The draws are made first; then one operation charges the price and grants them all.
    counterBeforeSummon_ = gachaCount;
    // Together with the counter, this is what a refusal restores, so both are saved before the
    // first draw changes anything.
    lastBeforeSummon_ = lastSummon_;
    std::vector<GachaModel> won;
    std::vector<bool> guarantee;
    for (int pass = 0; pass < times; ++pass) {
        if (!gaveGrandPrice) {
            ++gachaCount;
            if (gachaCount == kGuaranteeDraws) {
                // The guaranteed prize comes on top of the pass's own draw. If the counter starts
                // two short of kGuaranteeDraws and the first of ten passes does not win reward 0,
                // the second reaches the limit: won ends with 11 entries, the prize at index 1,
                // and the counter stays at 0 for the other eight passes.
                won.push_back(_currentAvailableGacha[0]);
                // Fills in false for the draws made since the last resize, so that back() is the
                // flag of the prize just added.
                guarantee.resize(won.size(), false);
                guarantee.back() = true;
                gachaCount = 0;
                gaveGrandPrice = true;
            }
        }
        won.push_back(generateRewards());
    }
    // The flag covers one summon only; left on, it would stop the next summon from counting.
    gaveGrandPrice = false;
    lastSummon_ = won;
    // The board's progress follows the counter; left as it was, it would show the count
    // the screen opened with.
    if (bulletinBoard) bulletinBoard->showGuaranteeProgress(gachaCount);
    // giveReward takes this and guaranteeDraws_ out of the members, so both have to be set before
    // the call.
    drawsOfSummon_ = times;
    guarantee.resize(won.size(), false);
    guaranteeDraws_ = std::move(guarantee);
    giveReward(won, cost);
}

// Works in three stages: sorts the winnings into a SummonGrant, stages them with the price on one
// operation, and leaves the managers, quests and screen to the settled callback. From the first
// staging on, each way out runs through settled, which releases what was staged.
void GachaManager::giveReward(const std::vector<GachaModel>& won, std::int32_t cost) {
    const int draws = static_cast<int>(won.size());
    // Each reward is granted and then listed; one that cannot be granted is neither, and
    // never keeps the rewards after it from the player.
    SummonGrant grant;
    auto* cats = CatDataManager::IsInitialized() ? &CatDataManager::Instance() : nullptr;
    const std::vector<bool> guarantee = std::exchange(guaranteeDraws_, {});
    for (std::size_t index = 0; index < won.size(); ++index) {
        const GachaModel& reward = won[index];
        RewardModel card;
        card.rewardType = reward.type;
        card.count = reward.counts;
        card.guaranteePrize = index < guarantee.size() && guarantee[index];
        if (reward.isEmpty()) {
            Log::error("Summon: a draw fell past every weight and gave nothing");
            continue;
        }
        switch (reward.type) {
            case RewardType::item: {
                const GiftModel* gift = Summon::catalogueGift(reward.id);
                if (!gift || !GiftDataManager::IsInitialized()) {
                    Log::error("Summon: the reward names gift \"" + reward.id + "\", which the catalogue lacks; skipped");
                    continue;
                }
                card.name = gift->name;
                // Adds up by id, so the same gift won twice is staged once with the total count.
                grant.gifts[gift->id] += reward.counts;
                break;
            }
            case RewardType::cat: {
                CatModel* cat = cats ? cats->getCatDatabaseByID(Summon::wholeId(reward.id)) : nullptr;
                if (!cat) {
                    Log::error("Summon: the reward names cat \"" + reward.id + "\", which the catalogue lacks; skipped");
                    continue;
                }
                auto staged = grant.cats.find(cat->id);
                // A cat already staged in this summon counts as held, even if the player did not
                // have it before. A new tier B cat drawn three times gives one new cat and two
                // lots of 5 fragments, and its copy, still marked new, carries all 10.
                const bool held = staged != grant.cats.end() || cats->isCatAvailable(cat->id);
                if (held) {
                    auto fragments = tierToFragmentMap.find(cat->tier);
                    if (fragments == tierToFragmentMap.end()) {
                        Log::error("Summon: cat " + cat->name + " has tier \"" + cat->tier +
                                   "\", which gives no star fragments; skipped");
                        continue;
                    }
                    if (staged == grant.cats.end()) {
                        // Copies the player's own record, not the catalogue entry, because
                        // StageCat is given the whole cat. Later draws of the same cat add to this
                        // copy.
                        staged = grant.cats.emplace(cat->id, std::make_pair(*cats->getAvailableCatByID(cat->id), false)).first;
                    }
                    addKeepingInRange(staged->second.first.starFragments, fragments->second,
                                      "The star fragments of cat " + std::to_string(cat->id));
                    addKeepingInRange(grant.fragments[cat->id], fragments->second,
                                      "The star fragments won for cat " + std::to_string(cat->id));
                    card.starFragments = fragments->second;
                } else {
                    grant.cats.emplace(cat->id, std::make_pair(*cat, true));
                }
                card.name = cat->name;
                break;
            }
            case RewardType::balance: {
                card.name = Summon::currencyDisplayName(reward.id);
                if (reward.id == "cookie") grant.currencies[PlayerDataManager::cookieBalanceID] += reward.counts;
                else if (reward.id == "gem") grant.currencies[PlayerDataManager::gemBalanceID] += reward.counts;
                else if (reward.id == "adventureTicket") grant.currencies[PlayerDataManager::adventureTicketBalanceID] += reward.counts;
                else Log::info("Summon: the currency \"" + reward.id + "\" is not one a summon gives");
                break;
            }
            default: continue;
        }
        // A continue inside the switch moves on to the next draw, so a skipped reward never
        // reaches this line and gets no card.
        grant.cards.push_back(std::move(card));
    }

    PlayerOperation summon("Summon: " + std::to_string(draws) + " rewards");
    if (cost > 0) summon.decrement(std::string(currencyIdOf(_currentCostType)), cost);
    std::map<std::int32_t, std::int32_t> stagedGifts;
    for (const auto& [giftID, count] : grant.gifts) {
        // Only gifts that were really staged are noted, as these alone are to be granted or
        // refused when the answer comes. The manager exists here, since grant.gifts gets entries
        // only when it does.
        if (GiftDataManager::Instance().StageGifts(summon, giftID, count)) stagedGifts[giftID] = count;
    }
    for (const auto& [catID, cat] : grant.cats) {
        cats->StageCat(summon, cat.first, cat.second);
        // A held cat's whole record is written: a gift box given to it meanwhile waits for
        // this one, as for a star upgrade, so neither write loses the other's change.
        if (!cat.second) cats->BeginCatWrite(catID);
    }
    for (const auto& [currencyId, amount] : grant.currencies) summon.increment(currencyId, amount);

    // One quest "Gacha" per draw the player paid for (the guarantee's prize is no draw).
    const int times = std::exchange(drawsOfSummon_, 0);
    Ref<GachaManager> self(this);
    // Captures copies, because the answer can arrive after this function has returned and the
    // screen has closed.
    auto settled = [self, grant, stagedGifts, times, cost](const ServiceTask<OperationResult>& done) {
        // The player's ledger took the answer; what was won reaches the managers whatever
        // screen is open now.
        for (const auto& [giftID, count] : stagedGifts) {
            if (!GiftDataManager::IsInitialized()) break;
            if (done.succeeded()) GiftDataManager::Instance().GiftsGranted(giftID, count);
            else GiftDataManager::Instance().GiftsRefused(giftID, count);
        }
        if (CatDataManager::IsInitialized()) {
            for (const auto& [catID, cat] : grant.cats) {
                if (!cat.second) CatDataManager::Instance().EndCatWrite(catID);
            }
        }
        if (done.succeeded()) {
            if (CatDataManager::IsInitialized()) {
                auto& cats = CatDataManager::Instance();
                for (const auto& [catID, cat] : grant.cats) {
                    CatModel* record = cat.second ? nullptr : cats.getAvailableCatByID(catID);
                    // Null for a new cat, and also for a held one the manager no longer finds; in
                    // both cases the staged copy is handed over whole.
                    if (!record) {
                        cats.CatGranted(cat.first);
                        continue;
                    }
                    // Only the fragments move, so what changed on the cat meanwhile stays.
                    const auto won = grant.fragments.find(catID);
                    if (won == grant.fragments.end()) continue;
                    addKeepingInRange(record->starFragments, won->second,
                                      "The star fragments of cat " + std::to_string(catID));
                }
            }
            for (int i = 0; i < times; ++i) {
                NotificationCenter::NotifyEvent(EventArgs(Events::QuestEvent, std::string(QuestKeys::Gacha)));
            }
        } else {
            Log::error("Summon: the charge of " + std::to_string(cost) + " was refused (" + done.errorMessage() +
                       "); nothing was drawn");
        }
        GachaManager* screen = self.get();
        if (!screen) {
            // A refusal has no cards to keep, and without a running engine there is nowhere to
            // keep them.
            if (!done.succeeded() || !Engine::currentOrNull()) return;
            auto& engine = Engine::current();
            auto* held = engine.facility<HeldSummonRewards>();
            // Kept by the engine and not by the screen, so that the next screen's firstFrameSetup
            // can find the cards.
            if (!held) held = &engine.provide(std::make_shared<HeldSummonRewards>());
            held->cards = grant.cards;
            Log::info("Summon: " + std::to_string(grant.cards.size()) +
                      " rewards granted after the summon screen closed; shown when it opens again");
            return;
        }
        if (done.succeeded()) {
            if (screen->reveal) screen->reveal->Play(grant.cards);
            else if (screen->rewardController) screen->rewardController->ShowRewards(grant.cards, nullptr);
        } else {
            // The draws were not made.
            screen->gachaCount = screen->counterBeforeSummon_;
            screen->lastSummon_ = screen->lastBeforeSummon_;
            if (screen->bulletinBoard) screen->bulletinBoard->showGuaranteeProgress(screen->gachaCount);
            // The press checked the balance, yet the operation can still be refused for it, so the
            // same panels are opened from here.
            if (done.errorCode() == ServiceErrorCode::InsufficientBalance && screen->rewardController) {
                if (screen->_currentCostType == BalanceType::gem) {
                    screen->rewardController->ShowInsufficientGemPanel(cost);
                } else {
                    screen->rewardController->ShowInsufficientSummonTicketPanel(cost);
                }
            }
        }
        // Reached on success and refusal alike, so a refused summon does not leave the buttons
        // closed.
        screen->charging_ = false;
        screen->updateButtons();
    };
    if (summon.empty()) {
        // Nothing to charge or grant (every draw was left out): done at once.
        TaskCompletion<OperationResult> nothing;
        nothing.succeed(OperationResult{});
        settled(nothing.task());
        return;
    }
    if (!PlayerDataManager::IsInitialized()) {
        TaskCompletion<OperationResult> refused;
        // A made-up refusal goes through settled so that staged gifts and open cat writes are
        // released, the counter is restored and the buttons open again.
        refused.fail({ServiceErrorCode::NotInitialized, "no balances to pay with", {}});
        settled(refused.task());
        return;
    }
    PlayerDataManager::Instance().Apply(summon).then(settled);
}

// Turns one random value into a reward. With weights 5, 20 and 75, a value of 17.5 passes the
// first, leaves 12.5 and wins the second. A value that outlasts all the weights gives a default
// GachaModel, which giveReward logs and skips.
GachaModel GachaManager::generateRewards() {
    // Every draw takes a fresh value from the engine's random source, seeded once for the run.
    const float value = engine().random().range(Summon::kDrawMin, Summon::kDrawMax);
    const int picked = Summon::pickReward(_currentAvailableGacha, value);
    if (picked < 0) return GachaModel{};
    // Index 0 is also the prize the guarantee gives, so the order of the rewards in the table
    // matters: whatever stands first stops the counter for the rest of the summon.
    if (picked == 0) gaveGrandPrice = true;
    return _currentAvailableGacha[static_cast<std::size_t>(picked)];
}

void GachaManager::registerDumps() {
    auto& dump = stateDump(engine());
    Ref<GachaManager> self(this);
    dump.add(kGachaCountDump, [self] { return self ? std::to_string(self->gachaCount) : std::string("null"); });
    dump.add(kFeaturedDump, [self] {
        // Reads "null" both when the screen is gone and when it has no board to ask.
        if (!self || !self->bulletinBoard) return std::string("null");
        const PickUpManager& board = *self->bulletinBoard;
        return nlohmann::json{{"id", board.featuredCatId()}, {"chances", board.shownChances()}}.dump();
    });
    dumpsRegistered_ = true;
}
