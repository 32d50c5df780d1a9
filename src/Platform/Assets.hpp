#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vellum::Platform {

class MainThreadQueue;

// The outcome of loading one asset.
struct TextAssetResult {
    bool success = false;
    std::string text;
    std::string error;
};

// Finds and reads the game's assets. Two kinds of path:
//  - asset paths as the game code spells them, "Assets/X" (or plain "X"): <root>/X;
//  - built-in resource names without extension, "csv/x": <root>/Resources/csv/x.<ext>,
//    trying the usual extensions for the kind asked for.
// Roots are searched in order (build-generated assets first, then the source assets).
// A path that tries to climb out of a root ("..", absolute) is refused.
class AssetLoader {
public:
    AssetLoader(std::vector<std::filesystem::path> roots, MainThreadQueue& queue);

    static std::vector<std::filesystem::path> defaultRoots();
    const std::vector<std::filesystem::path>& roots() const { return roots_; }

    // The file an asset path names, if it exists under one of the roots.
    std::optional<std::filesystem::path> resolve(std::string_view assetPath) const;
    // The file a built-in resource name names, trying `extensions` (".json", ...) in order.
    std::optional<std::filesystem::path> resolveResource(std::string_view name,
                                                         std::initializer_list<std::string_view> extensions) const;

    // Reads a text asset now (empty result with an error if it is missing or unreadable).
    TextAssetResult readText(std::string_view assetPath) const;
    // Loads a built-in text resource (.json, .csv, .txt, .bytes) now.
    TextAssetResult loadTextResource(std::string_view name) const;
    // Loads a text asset and reports on the main thread at the start of the next frame.
    void loadTextAsync(std::string assetPath, std::function<void(TextAssetResult)> completed);

    static bool isSafeRelativePath(std::string_view path);

private:
    std::vector<std::filesystem::path> roots_;
    MainThreadQueue& queue_;
};

}  // namespace Vellum::Platform
