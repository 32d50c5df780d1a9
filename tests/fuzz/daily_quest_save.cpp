// Whole-file saves: the daily quests' file in the data directory, read through the save
// system (SaveSystem::LoadFormJson) as the daily quest manager loads it.
#include "FuzzSupport.hpp"
#include "Platform/Engine.hpp"
#include "Quests/DailyQuestManager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& engine = Vellum::Fuzz::engine();
    Vellum::Fuzz::writeFile(engine.dataDirectory() / Vellum::DailyQuestManager::PlayerDailyQuestData,
                            Vellum::Fuzz::text(data, size));
    Vellum::DailyQuestManager manager;
    manager.LoadFromJson();
    return 0;
}
