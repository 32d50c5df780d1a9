#pragma once

#include "Platform/Component.hpp"
#include "Platform/Math.hpp"
#include "Platform/ObjectRef.hpp"
#include "Quests/QuestModel.hpp"

#include <cstdint>
#include <vector>

class RewardController;

// The story quest list: a row per story quest with its gem reward, title and progress.
// A quest at its target shows "領取" ("StoryQuestClaim{id}"), which pays its gems and shows
// its story on the reward panel; one on its way shows "前往" ("StoryQuestGo{id}"), which
// takes the player where it is done; a claimed one shows its stamp. The rows are drawn
// again whenever the quests change.
class MainQuestViewController : public Vellum::Platform::Component {
public:
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> view;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> rowTemplate;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> questWindow;
    Vellum::Platform::Ref<RewardController> rewardController;
    Vellum::Platform::Color grayscale{0.55f, 0.55f, 0.55f, 1};

    std::vector<QuestModel>& storyQuest() const;
    void MainQuestLsitBuilder();
    void ClaimStoryQuest(std::int32_t id);

protected:
    void Start() override;
    void Update() override;

private:
    void destroyRows();

    int builtRevision_ = -1;
};
