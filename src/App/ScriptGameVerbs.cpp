/*
 * Lets a test script change the signed-in player's balances, cats, gifts and service timing
 * through the managers and services the game itself uses. A line meets this code in three stages:
 * gameVerbShape gives the parser the argument counts, checkGameVerb judges the words while the
 * script is parsed, and runGameVerb carries the line out later. The handlers convert the words
 * again without testing the result, so a line must have passed the first two stages before it is
 * run. Failures travel back as text, and an empty string means success.
 */
#include "App/ScriptGameVerbs.hpp"

#include "Account/BalanceType.hpp"
#include "Account/PlayerDataManager.hpp"
#include "Cats/CatDataManager.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Cats/CatDisplay.hpp"
#include "Cats/GiftDataManager.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Tutorial/TutorialShortcut.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace Vellum::App {

using namespace Vellum::Platform;

namespace {

// The counts leave out the verb itself: "grant GEMS 50" is three words but two arguments. A new
// verb needs a row here, its rules in checkGameVerb and a branch in runGameVerb; with the row
// alone it would parse and then fail as unknown when run.
constexpr GameVerbShape kGameVerbs[] = {
    {"grant", 2, 2, "grant CURRENCY AMOUNT"},
    {"own-cat", 1, 1, "own-cat ID"},
    {"cat-friendship", 2, 2, "cat-friendship ID LEVEL"},
    {"own-gift", 2, 2, "own-gift ID COUNT"},
    {"cat-progress", 4, 4, "cat-progress ID LEVEL FRIENDSHIP STAR"},
    {"pause", 0, 0, "pause"},
    {"resume", 0, 0, "resume"},
    {"finish-tutorial", 0, 0, "finish-tutorial"},
    {"service-delay", 2, 2, "service-delay KIND SECONDS"},
    {"quest-event", 1, 2, "quest-event KEY [COUNT]"},
};

// The "Quest Event" keys the game's own actions post.
constexpr const char* kQuestKeys[] = {
    QuestKeys::CatTickled,  QuestKeys::CatSleeping, QuestKeys::CatWakeUp, QuestKeys::PickedLoot,
    QuestKeys::BuyBounsGift, QuestKeys::PurchasedGift, QuestKeys::SendGift, QuestKeys::GiftSent,
    QuestKeys::Gacha,       QuestKeys::StartAdventure,
};

bool isQuestKey(const std::string& key) {
    // The key is a std::string, so the comparison is by characters and not by pointer; case and
    // spaces must match exactly.
    return std::find(std::begin(kQuestKeys), std::end(kQuestKeys), key) != std::end(kQuestKeys);
}

// A whole number in 1..2139999999, the largest single change the game accepts.
bool toAmount(const std::string& word, std::int32_t& out) {
    const char* end = word.data() + word.size();
    auto r = std::from_chars(word.data(), end, out);
    // "12x" yields 12 but stops before the end, so it is refused, as is a number too large for 32
    // bits. A refused "0" has still been written to `out`, so the return value has to be tested
    // before `out` is trusted.
    return r.ec == std::errc{} && r.ptr == end && out >= 1 && out <= PlayerDataManager::kMaxAmount;
}

// Negative numbers and zero pass too: this judges the form of the word, and whether such a cat or
// gift exists is found out when the line runs.
bool toId(const std::string& word, std::int32_t& out) {
    const char* end = word.data() + word.size();
    auto r = std::from_chars(word.data(), end, out);
    return r.ec == std::errc{} && r.ptr == end;
}

// Star fragments a duplicate cat is worth, by tier, as a summon or adventure pays them.
int duplicateFragments(const std::string& tier) {
    static const std::map<std::string, int> kFragments = {{"S", 15}, {"A", 10}, {"B", 5}, {"C", 3}, {"D", 2}};
    auto found = kFragments.find(tier);
    // A tier outside the table is worth 0, so such a duplicate adds nothing instead of failing.
    return found == kFragments.end() ? 0 : found->second;
}

bool signedIn(Engine& engine) {
    // An engine without a service hub counts as signed out, which is why grant can use the hub
    // without a null test after this check.
    auto* hub = engine.facility<ServiceHub>();
    return hub && hub->auth().isSignedIn();
}

std::string grant(Engine& engine, const ScriptLine& line, const std::function<void()>& step) {
    const std::string& currency = line.words[1];
    std::int32_t amount = 0;
    toAmount(line.words[2], amount);
    // Dereferenced below without a test, because checkGameVerb has already refused a currency that
    // has no balance type.
    auto type = balanceTypeOf(currency);
    if (!signedIn(engine)) return "grant needs a signed-in player";
    // Through the balance manager once it is up (the screens follow at once); before the
    // home scene straight through the service, and the manager reads the new balance when
    // it starts. Either way the line ends with the service's answer, so the log line below
    // says the grant is stored.
    auto task = PlayerDataManager::IsInitialized()
                    ? PlayerDataManager::Instance().IncrementBalance(*type, amount)
                    : engine.facility<ServiceHub>()->balances().incrementBalance(currency, amount);
    // Frames keep running while the answer is outstanding. The count bounds the loop even when
    // `step` does nothing because the engine is quitting; 600 frames are 10 seconds at 60 per
    // second.
    for (int frame = 0; !task.IsCompleted() && frame < 600; ++frame) step();
    if (!task.IsCompleted()) return "the economy service did not answer the grant within 10 seconds";
    if (!task.succeeded()) return "the economy service refused the grant: " + task.errorMessage();
    Log::info("Script granted " + std::to_string(amount) + " " + currency + " (balance " +
              std::to_string(task.result().balance) + ")");
    return {};
}

// Sets an owned cat's friendship level (its points at 0), as if it had been raised that far.
std::string catFriendship(Engine& engine, const ScriptLine& line) {
    std::int32_t id = 0;
    std::int32_t level = 0;
    toId(line.words[1], id);
    toId(line.words[2], level);
    if (!CatDataManager::IsInitialized()) return "cat-friendship needs the cat manager (the \"Startup\" scene)";
    if (!signedIn(engine)) return "cat-friendship needs a signed-in player";
    auto& cats = CatDataManager::Instance();
    CatModel* cat = cats.getAvailableCatByID(id);
    if (!cat) return "cat " + line.words[1] + " is not owned (own-cat it first)";
    // Both fields are set and saved before the event goes out, so a listener that reads the cat
    // finds the new level.
    cat->friendshipLevel = level;
    cat->friendshipPoints = 0;
    cats.saveToInventory(cat);
    Log::info("Script: cat " + line.words[1] + " is at friendship level " + line.words[2]);
    NotificationCenter::NotifyEvent(Events::FriendshipUpdate);
    return {};
}

std::string ownCat(Engine& engine, const ScriptLine& line) {
    std::int32_t id = 0;
    toId(line.words[1], id);
    if (!CatDataManager::IsInitialized()) return "own-cat needs the cat manager (the \"Startup\" scene)";
    if (!signedIn(engine)) return "own-cat needs a signed-in player";
    auto& cats = CatDataManager::Instance();
    // Looks in the whole catalogue, unlike getAvailableCatByID in the verbs that need an owned
    // cat, because here the cat may not be the player's yet.
    CatModel* cat = cats.getCatDatabaseByID(id);
    if (!cat) return "no cat with id " + line.words[1] + " in the cat catalogue";
    // Has to be asked before the save below, which is the step that records a new cat. For an
    // owned cat of tier A the branch adds 10 fragments, and the same save then stores them.
    if (cats.isCatAvailable(id)) {
        // A win of a cat already owned pays star fragments instead.
        cat->starFragments += duplicateFragments(cat->tier);
        Log::info("Script: cat " + line.words[1] + " is already owned; +" + std::to_string(duplicateFragments(cat->tier)) +
                  " star fragments");
    }
    cats.saveToInventory(cat);
    if (!cats.CurrentCat) {
        // The home screen shows the new cat at once when it is up.
        if (CatDisplay::IsInitialized()) {
            CatDisplay::Instance().changeCat(cat);
        } else {
            // Without the home screen there is no display to go through, so the manager's
            // selection is set directly. A player who already has a current cat keeps it.
            cats.updateSelectedCat(cat);
        }
    }
    return {};
}

// A whole number in 0..`most`.
bool toLevel(const std::string& word, std::int32_t most, std::int32_t& out) {
    // The range is tested after the number has been stored, so a refused word such as "1000" with
    // a limit of 999 still leaves 1000 in `out`.
    return toId(word, out) && out >= 0 && out <= most;
}

// An owned cat brought to a level, a friendship level and a star level at once (and stored),
// as long play would leave it: for scripts that look at a cat far along.
std::string catProgress(Engine& engine, const ScriptLine& line) {
    std::int32_t id = 0;
    std::int32_t level = 0;
    std::int32_t friendship = 0;
    std::int32_t star = 0;
    toId(line.words[1], id);
    // These limits repeat those in checkGameVerb. The results are ignored and nothing is clamped
    // here, so a limit changed in this place alone would have no effect.
    toLevel(line.words[2], 999, level);
    toLevel(line.words[3], 999, friendship);
    toLevel(line.words[4], 99, star);
    if (!CatDataManager::IsInitialized()) return "cat-progress needs the cat manager (the \"Startup\" scene)";
    if (!signedIn(engine)) return "cat-progress needs a signed-in player";
    auto& cats = CatDataManager::Instance();
    CatModel* cat = cats.getAvailableCatByID(id);
    if (!cat) return "the player owns no cat with id " + line.words[1];
    // Friendship points stay as they were and no FriendshipUpdate event is posted, unlike in
    // cat-friendship.
    cat->level = level;
    cat->friendshipLevel = friendship;
    cat->starLevel = star;
    cats.saveToInventory(cat);
    Log::info("Script: cat " + line.words[1] + " at level " + line.words[2] + ", friendship " + line.words[3] +
              ", star " + line.words[4]);
    return {};
}

std::string ownGift(Engine& engine, const ScriptLine& line) {
    std::int32_t id = 0;
    std::int32_t count = 0;
    toId(line.words[1], id);
    toAmount(line.words[2], count);
    if (!GiftDataManager::IsInitialized()) return "own-gift needs the gift manager (the \"Startup\" scene)";
    if (!signedIn(engine)) return "own-gift needs a signed-in player";
    auto& gifts = GiftDataManager::Instance();
    // The catalogue is asked first so that an unknown id fails the line instead of reaching
    // IncrementGift. The verb then returns without running a frame or waiting for an answer,
    // unlike grant.
    if (!gifts.getGiftDatabaseByID(id)) return "no gift with id " + line.words[1] + " in the gift catalogue";
    gifts.IncrementGift(id, count);
    return {};
}

// A delay in seconds, 0 to 600.
bool toDelay(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    auto r = std::from_chars(word.data(), end, out);
    // The range test also turns away "nan" and "inf", which from_chars accepts as numbers: no
    // comparison with a NaN holds, and infinity is above 600.
    return r.ec == std::errc{} && r.ptr == end && out >= 0 && out <= 600;
}

// Holds back the answers of one kind of service call (their work is done at once), as a
// distant server would: frames of the runner's fixed step.
std::string serviceDelay(Engine& engine, const ScriptLine& line) {
    double seconds = 0;
    toDelay(line.words[2], seconds);
    auto* hub = engine.facility<ServiceHub>();
    if (!hub) return "service-delay needs the services";
    // The call kind is dereferenced because checkGameVerb has refused unknown names. Seconds
    // become whole frames, rounded to the nearest: with a step of 1/60 s, 0.5 gives 30 and 0 gives
    // no delay.
    hub->faults().setLatency(*callKindNamed(line.words[1]),
                             static_cast<int>(std::lround(seconds / ScriptRunner::kStep)));
    Log::info("Script: the answers of " + line.words[1] + " calls come " + line.words[2] + " s late");
    return {};
}

}  // namespace

// The result points into the constant table, so it stays valid for the whole run of the program;
// null means the word is not a game verb.
const GameVerbShape* gameVerbShape(const std::string& verb) {
    for (const auto& shape : kGameVerbs) {
        if (verb == shape.verb) return &shape;
    }
    return nullptr;
}

bool isGameVerb(const std::string& verb) { return gameVerbShape(verb) != nullptr; }

// Expects the argument count to have been checked, since it indexes the words directly. It has no
// engine to ask, so it judges form and range but not whether an id exists or a player is signed
// in. Verbs without rules here, such as pause, fall through to the empty result.
std::string checkGameVerb(const ScriptLine& line) {
    const std::string& verb = line.words.front();
    std::int32_t value = 0;
    if (verb == "grant") {
        if (!balanceTypeOf(line.words[1])) {
            return "CURRENCY must be COOKIES, GEMS, ADVENTURETICKETS, SUMMONTICKETS or GENERALFRAGMENTS, not '" +
                   line.words[1] + "'";
        }
        if (!toAmount(line.words[2], value)) {
            return "AMOUNT must be a whole number from 1 to 2139999999, not '" + line.words[2] + "'";
        }
    }
    if (verb == "cat-friendship") {
        if (!toId(line.words[1], value)) return "ID must be a whole number, not '" + line.words[1] + "'";
        // The range is looked at only after the whole word has parsed. It is narrower than the 0
        // to 999 that cat-progress takes for friendship.
        if (!toId(line.words[2], value) || value < 1 || value > 100) {
            return "LEVEL must be a whole number from 1 to 100, not '" + line.words[2] + "'";
        }
    }
    if ((verb == "own-cat" || verb == "own-gift") && !toId(line.words[1], value)) {
        return "ID must be a whole number, not '" + line.words[1] + "'";
    }
    if (verb == "cat-progress") {
        if (!toId(line.words[1], value)) return "ID must be a whole number, not '" + line.words[1] + "'";
        if (!toLevel(line.words[2], 999, value)) return "LEVEL must be a whole number from 0 to 999, not '" + line.words[2] + "'";
        if (!toLevel(line.words[3], 999, value)) {
            return "FRIENDSHIP must be a whole number from 0 to 999, not '" + line.words[3] + "'";
        }
        if (!toLevel(line.words[4], 99, value)) return "STAR must be a whole number from 0 to 99, not '" + line.words[4] + "'";
    }
    if (verb == "service-delay") {
        double seconds = 0;
        if (!callKindNamed(line.words[1])) {
            return "KIND must name a kind of service call (ApplyOperation, DecrementBalance, ...), not '" +
                   line.words[1] + "'";
        }
        if (!toDelay(line.words[2], seconds)) return "SECONDS must be a number from 0 to 600, not '" + line.words[2] + "'";
    }
    // The second half of the own-gift check; its ID was tested together with own-cat's above.
    if (verb == "own-gift" && !toAmount(line.words[2], value)) {
        return "COUNT must be a whole number from 1 to 2139999999, not '" + line.words[2] + "'";
    }
    if (verb == "quest-event") {
        if (!isQuestKey(line.words[1])) return "KEY must be a key the game's actions post (\"Cat Tickled\", ...), not '" + line.words[1] + "'";
        if (line.words.size() > 2 && (!toId(line.words[2], value) || value < 1 || value > 100)) {
            return "COUNT must be a whole number from 1 to 100, not '" + line.words[2] + "'";
        }
    }
    return {};
}

// How much game time passes depends on the verb: grant steps until it is answered, the verbs
// handled in the body below step one frame, and the others return without a frame, so their
// effects are drawn when a later line steps.
std::string runGameVerb(Engine& engine, const ScriptLine& line, const std::function<void()>& step) {
    const std::string& verb = line.words.front();
    if (verb == "grant") return grant(engine, line, step);
    if (verb == "own-cat") return ownCat(engine, line);
    if (verb == "cat-friendship") return catFriendship(engine, line);
    if (verb == "own-gift") return ownGift(engine, line);
    if (verb == "cat-progress") return catProgress(engine, line);
    if (verb == "service-delay") return serviceDelay(engine, line);
    if (verb == "quest-event") {
        if (!signedIn(engine)) return "quest-event needs a signed-in player";
        std::int32_t count = 1;
        if (line.words.size() > 2) toId(line.words[2], count);
        // The events are posted back to back within one frame: a COUNT of 3 sends three events,
        // and the single step comes after them.
        for (std::int32_t i = 0; i < count; ++i) {
            NotificationCenter::NotifyEvent(EventArgs(Events::QuestEvent, line.words[1]));
        }
        Log::info("Script posted \"" + line.words[1] + "\" x" + std::to_string(count));
        step();
        return {};
    }
    if (verb == "pause" || verb == "resume") {
        engine.setApplicationPaused(verb == "pause");
        Log::info(verb == "pause" ? "Script: the app went to the background" : "Script: the app came back");
        step();
        return {};
    }
    if (verb == "finish-tutorial") {
        if (!signedIn(engine)) return "finish-tutorial needs a signed-in player";
        finishTutorialNow(engine);
        step();
        return {};
    }
    return "unknown verb '" + verb + "'";
}

}  // namespace Vellum::App
