// The cloud "tutorial" record ({"progress": ..., "isCompleted": "true"}) a returning player's
// sign-in reads back.
#include "FuzzSupport.hpp"
#include "Tutorial/TutorialRecord.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    Vellum::readTutorialRecord(Vellum::Fuzz::text(data, size), error);
    return 0;
}
