#pragma once

#include "Framework/Singleton.hpp"
#include "Quests/QuestModel.hpp"

#include <string>
#include <vector>

namespace Vellum {

// The story quests, loaded once from "Assets/Resources_moved/任務系統/story_quests.json".
// Each carries a story reward (the cat and its story) and a gem reward. Nothing
// advances them yet: they load at progress 0, not completed.
class QuestManager : public Singleton<QuestManager> {
public:
    static constexpr const char* kStoryQuestsPath = "Assets/Resources_moved/任務系統/story_quests.json";

    std::vector<QuestModel> storyQuests;

    // Fills `storyQuests` from the file's text; an entry that cannot be read ends the
    // parse (with an error line), keeping the quests before it. False on any error.
    bool parseStoryQuests(const std::string& text);
    bool Loaded() const { return loaded_; }

protected:
    void Awake() override;
    void Start() override;

private:
    void registerDump();

    bool loaded_ = false;
};

}  // namespace Vellum
