// Skeleton data files: bones, slots, skins, meshes and animations of a cat's figure.
#include "FuzzSupport.hpp"
#include "Platform/Skeleton/SkeletonData.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    Vellum::Platform::SkeletonData::parse(Vellum::Fuzz::text(data, size), error);
    return 0;
}
