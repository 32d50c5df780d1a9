#pragma once

#include "Framework/Singleton.hpp"
#include "Platform/Routine.hpp"
#include "Quests/QuestModel.hpp"
#include "Quests/StoryQuestRecord.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vellum {

class EventArgs;

// The story quests, loaded once from "Assets/Resources_moved/任務系統/story_quests.json".
// Each carries a story reward (the cat and its story) and a gem reward. A quest advances
// on every "Quest Event" that carries its tracking key, up to its target; the player's
// progress and claims are kept in the cloud store under "storyQuests" (a changed record
// reaches it a second later, and at once when the app pauses or quits).
class QuestManager : public Singleton<QuestManager> {
public:
    static constexpr const char* kStoryQuestsPath = "Assets/Resources_moved/任務系統/story_quests.json";
    static constexpr const char* kProgressKey = "storyQuests";
    static constexpr double kSaveDelaySeconds = 1.0;

    std::vector<QuestModel> storyQuests;
    // Each story text's English, by the story text (a story reward carries the Chinese).
    std::map<std::string, std::string> storyTextsEN;

    // Fills `storyQuests` from the file's text; an entry that cannot be read ends the
    // parse (with an error line), keeping the quests before it. False on any error.
    bool parseStoryQuests(const std::string& text);
    bool Loaded() const { return loaded_; }

    // Reads the signed-in player's record from the cloud store and takes it in (what this
    // device counted meanwhile is kept). A read that fails is logged; the quests go on
    // from what is known here and the record is not written over until a read succeeds.
    Platform::Routine loadProgress();
    bool ProgressLoaded() const { return progressLoaded_; }

    void updateQuest(EventArgs& args);
    bool IsClaimed(std::int32_t id) const { return record_.claimed.contains(id); }
    // Reached its target and not claimed yet.
    bool IsClaimable(std::int32_t id) const;
    const StoryQuestRecord& Record() const { return record_; }
    bool IsClaiming(std::int32_t id) const { return claiming_.contains(id); }

    // Claims a quest that reached its target: its gems and the record that it was claimed
    // are one services operation, so a quit or a refusal leaves both or neither. False
    // (nothing sent) when the quest is not claimable now or its claim is already on its way.
    // `onClaimed` runs once the operation succeeded, if this manager is still there; the
    // record is the services' either way.
    bool ClaimStoryQuest(std::int32_t id, std::function<void(const QuestModel&)> onClaimed = {});
    // Grows by one whenever a quest's progress or claim changes, so a list knows to redraw.
    int Revision() const { return revision_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void registerDump();
    // Sets every quest's progress and completion from the record.
    void applyRecord();
    void saveProgress();

    bool loaded_ = false;
    bool listening_ = false;
    bool progressLoaded_ = false;
    bool dirty_ = false;
    double changedAt_ = 0;
    int revision_ = 0;
    StoryQuestRecord record_;
    std::set<std::int32_t> claiming_;
};

}  // namespace Vellum
