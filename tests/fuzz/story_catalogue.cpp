// The story quests (story_quests.json), read by the quest manager.
#include "FuzzSupport.hpp"
#include "Quests/QuestManager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Vellum::QuestManager manager;
    manager.parseStoryQuests(Vellum::Fuzz::text(data, size));
    return 0;
}
