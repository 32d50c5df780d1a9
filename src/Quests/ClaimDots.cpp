/*
 * Decides which red dots show by asking the managers what can be claimed now, and by comparing the
 * mailbox with a stored list of seen mail ids. Start, and then Update on a timer, call refresh,
 * which runs the checks and switches the dot objects. A check whose manager is not there yet
 * answers false, so its dot stays hidden until a later pass. The names of the showing dots are
 * also offered to the state dump from Awake until OnDestroy.
 */
#include "Quests/ClaimDots.hpp"

#include "Account/MailboxManager.hpp"
#include "Cats/CatDataManager.hpp"
#include "Cats/FriendshipManager.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Preferences.hpp"
#include "Platform/StateDump.hpp"
#include "Quests/DailyQuestManager.hpp"
#include "Quests/QuestManager.hpp"

#include <nlohmann/json.hpp>

#include <set>
#include <sstream>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

constexpr const char* kDotsDump = "dots";
constexpr int kMaxFriendshipLevel = 100;

std::set<std::int32_t> seenMail() {
    std::set<std::int32_t> seen;
    auto* engine = Engine::currentOrNull();
    if (!engine) return seen;
    std::stringstream list(engine->preferences().GetString(ClaimDots::kSeenMailKey));
    std::string id;
    while (std::getline(list, id, ',')) {
        try {
            // stoi throws on text that is no number and on one too large for an int; catching per
            // entry keeps the rest, so "1,x,7" gives 1 and 7.
            seen.insert(std::stoi(id));
        } catch (const std::exception&) {
            // A damaged entry is left out: at worst a mail shows its dot again.
        }
    }
    return seen;
}

void show(const Ref<SceneObject>& dot, bool on) {
    // The object is touched just when its state differs, as this runs several times a second. An
    // unset dot is skipped.
    if (dot && dot->activeSelf() != on) dot->SetActive(on);
}

}  // namespace

bool ClaimDots::DailyClaimable() {
    if (!DailyQuestManager::IsInitialized()) return false;
    const auto& daily = DailyQuestManager::Instance();
    for (int position = 0; position < static_cast<int>(daily.DailyQuestList().size()); ++position) {
        if (daily.IsClaimable(position)) return true;
    }
    return false;
}

bool ClaimDots::StoryClaimable() {
    if (!QuestManager::IsInitialized()) return false;
    const auto& story = QuestManager::Instance();
    for (const auto& quest : story.storyQuests) {
        // A quest whose claim is still under way gives no dot.
        if (story.IsClaimable(quest.id) && !story.IsClaiming(quest.id)) return true;
    }
    return false;
}

bool ClaimDots::FriendshipClaimable() {
    if (!FriendshipManager::IsInitialized() || !CatDataManager::IsInitialized()) return false;
    const CatModel* cat = CatDataManager::Instance().CurrentCat;
    if (!cat) return false;
    // Enough points for the next level light the dot whatever the quests say.
    if (cat->friendshipLevel < kMaxFriendshipLevel &&
        cat->friendshipPoints >= FriendshipManager::FriendshipPointsRequired(cat->friendshipLevel)) {
        return true;
    }
    // At level 100 the dot stays off, even if a finished quest is left.
    if (cat->friendshipLevel >= kMaxFriendshipLevel) return false;
    const auto* quests = FriendshipManager::Instance().CurrentCatFriendshipQuest();
    if (!quests) return false;
    for (const auto& quest : *quests) {
        if (!quest.isCompleted && quest.TargetProgress > 0 && quest.CurrentProgress >= quest.TargetProgress) return true;
    }
    return false;
}

bool ClaimDots::MailUnread() {
    if (!MailboxManager::IsInitialized()) return false;
    const auto seen = seenMail();
    for (const auto& mail : MailboxManager::Instance().MailList()) {
        // A mail read but not yet claimed keeps its dot.
        if (!seen.contains(mail.id) || MailboxManager::Instance().IsClaimable(mail.id)) return true;
    }
    return false;
}

void ClaimDots::MarkMailSeen() {
    if (!MailboxManager::IsInitialized() || !Engine::currentOrNull()) return;
    auto seen = seenMail();
    // Adds to the ids already stored, so a mail that has left the list stays seen. The set sorts
    // and drops duplicates: 7, 1, 4, 4 is stored as "1,4,7".
    for (const auto& mail : MailboxManager::Instance().MailList()) seen.insert(mail.id);
    std::string list;
    for (auto id : seen) list += (list.empty() ? "" : ",") + std::to_string(id);
    Engine::current().preferences().SetString(kSeenMailKey, list);
}

std::vector<std::string> ClaimDots::activeDots() const {
    std::vector<std::string> names;
    // activeSelf is the dot's own switch, so a dot under a hidden panel is still named.
    for (const auto* dot : {&questDot, &dailyTabDot, &storyTabDot, &friendshipDot, &mailboxDot}) {
        if (*dot && (*dot)->activeSelf()) names.push_back((*dot)->name());
    }
    return names;
}

void ClaimDots::refresh() {
    const bool daily = DailyClaimable();
    const bool story = StoryClaimable();
    show(questDot, daily || story);
    show(dailyTabDot, daily);
    show(storyTabDot, story);
    show(friendshipDot, FriendshipClaimable());
    // Marking comes before the mailbox check, so with the panel open a newly listed mail does not
    // flash its dot in this pass.
    if (mailboxPanel && mailboxPanel->activeInHierarchy()) MarkMailSeen();
    show(mailboxDot, MailUnread());
}

void ClaimDots::Awake() {
    Ref<ClaimDots> self(this);
    stateDump(engine()).add(kDotsDump, [self] {
        return nlohmann::json(self ? self->activeDots() : std::vector<std::string>{}).dump();
    });
    dumpRegistered_ = true;
}

void ClaimDots::Start() {
    // The mailbox is read when it opens; reading it now too lets its dot tell of new mail.
    if (MailboxManager::IsInitialized() && !MailboxManager::Instance().Reading()) MailboxManager::Instance().checkMailbox();
    refresh();
}

void ClaimDots::Update() {
    sinceCheck_ += engine().time().unscaledDeltaTime();
    // The timer restarts from 0 and drops the excess: with 0.2 and frames of 0.15 s, every second
    // frame refreshes.
    if (sinceCheck_ < checkSeconds) return;
    sinceCheck_ = 0;
    refresh();
}

void ClaimDots::OnDestroy() {
    if (!dumpRegistered_) return;
    if (auto* dump = engine().facility<StateDump>()) dump->remove(kDotsDump);
    dumpRegistered_ = false;
}
