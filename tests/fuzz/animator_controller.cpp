// Sprite animator controllers (the adventure buildings' building_animator.json).
#include "FuzzSupport.hpp"
#include "Platform/Sprites/AnimatorController.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    Vellum::Platform::AnimatorController::fromJson(Vellum::Fuzz::text(data, size), "fuzz input", error);
    return 0;
}
