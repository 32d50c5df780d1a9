// The friendship quests a cat has saved in the preferences, read back by the friendship manager.
#include "Cats/FriendshipManager.hpp"
#include "FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Vellum::FriendshipManager manager;
    manager.parseQuestList(Vellum::Fuzz::text(data, size));
    return 0;
}
