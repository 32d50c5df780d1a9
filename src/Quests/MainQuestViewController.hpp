#pragma once

#include "Platform/Component.hpp"
#include "Platform/Math.hpp"
#include "Platform/ObjectRef.hpp"
#include "Quests/QuestModel.hpp"

#include <vector>

// The story quest list: a row per story quest with its gem reward, title and
// progress; the claim button of a quest not completed is greyed and disabled.
class MainQuestViewController : public Vellum::Platform::Component {
public:
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> view;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> rowTemplate;
    Vellum::Platform::Color grayscale{0.55f, 0.55f, 0.55f, 1};

    std::vector<QuestModel>& storyQuest() const;
    void MainQuestLsitBuilder();

protected:
    void Start() override;
};
