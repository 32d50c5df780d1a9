#pragma once

#include "Platform/Skeleton/SkeletonData.hpp"

#include <functional>
#include <memory>
#include <string>

namespace Vellum::Platform {

struct SkeletonDataLoadResult {
    bool success = false;
    std::shared_ptr<SkeletonData> data;
    std::string error;
};

// Loads skeleton data by asset path through the engine's asset loader, with the
// pictures of its attachments. A missing or damaged file fails with an error in
// the log; a missing picture is logged and leaves that attachment undrawn.
SkeletonDataLoadResult loadSkeletonData(const std::string& assetPath);
// The same, reporting on the main thread at the start of the next frame.
void loadSkeletonDataAsync(std::string assetPath, std::function<void(SkeletonDataLoadResult)> completed);
// Parses data already in memory (tests, generated figures) and loads its pictures.
SkeletonDataLoadResult skeletonDataFromText(std::string_view json, const std::string& label);

}  // namespace Vellum::Platform
