/*
 * Fetches skeleton text through the engine's assets, parses it and loads its pictures, giving one
 * result type for success and failure. The blocking and the asynchronous path both end in
 * fromAsset, which handles read errors and passes good text to skeletonDataFromText, so both
 * report and log alike.
 */
#include "Platform/Skeleton/SkeletonDataLoader.hpp"

#include "Platform/Assets.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"

namespace Vellum::Platform {

SkeletonDataLoadResult skeletonDataFromText(std::string_view json, const std::string& label) {
    SkeletonDataLoadResult result;
    std::string error;
    result.data = SkeletonData::parse(json, error);
    if (!result.data) {
        result.error = "the skeleton data '" + label + "' is damaged: " + error;
        Log::error("Cannot load " + result.error);
        return result;
    }
    // Missing pictures don't fail the load: they are logged and the result still succeeds, with
    // null textures in those attachments.
    for (const auto& missing : result.data->loadTextures()) {
        Log::error("Skeleton '" + label + "' is missing the picture '" + missing + "'");
    }
    result.success = true;
    return result;
}

namespace {
SkeletonDataLoadResult fromAsset(const std::string& assetPath, TextAssetResult text) {
    if (!text.success) {
        SkeletonDataLoadResult result;
        result.error = "cannot read the skeleton data '" + assetPath + "': " + text.error;
        Log::error(result.error);
        return result;
    }
    return skeletonDataFromText(text.text, assetPath);
}
}  // namespace

SkeletonDataLoadResult loadSkeletonData(const std::string& assetPath) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) {
        SkeletonDataLoadResult result;
        result.error = "no engine is running to load '" + assetPath + "'";
        Log::error(result.error);
        return result;
    }
    return fromAsset(assetPath, engine->assets().readText(assetPath));
}

void loadSkeletonDataAsync(std::string assetPath, std::function<void(SkeletonDataLoadResult)> completed) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) {
        // Without an engine, loadSkeletonData only builds and logs the error, so completed runs
        // before this function returns.
        if (completed) completed(loadSkeletonData(assetPath));
        return;
    }
    // The path is copied into the callback because the call itself still passes it, while
    // completed can be moved.
    engine->assets().loadTextAsync(assetPath, [assetPath, completed = std::move(completed)](TextAssetResult text) {
        auto result = fromAsset(assetPath, std::move(text));
        if (completed) completed(std::move(result));
    });
}

}  // namespace Vellum::Platform
