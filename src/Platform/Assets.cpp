/*
 * Turns asset paths and resource names into files under an ordered list of root folders and reads
 * them whole. A name is checked first and then tried under one root after another; the first
 * regular file wins, so an earlier root overrides a later one. A missing or unreadable file comes
 * back as a result with an error text. The asynchronous form differs only in how it delivers that
 * result.
 */
#include "Platform/Assets.hpp"

#include "Platform/AtomicFile.hpp"
#include "Platform/MainThreadQueue.hpp"

#include <system_error>

namespace Vellum::Platform {

namespace {

// Removes the prefix once and in this exact case: "Assets/ui/a.json" becomes "ui/a.json", while
// "assets/ui/a.json" stays whole.
std::string_view stripAssetsPrefix(std::string_view path) {
    constexpr std::string_view prefix = "Assets/";
    if (path.substr(0, prefix.size()) == prefix) path.remove_prefix(prefix.size());
    return path;
}

// Going through char8_t makes the path read the bytes as UTF-8, whatever the platform's narrow
// encoding is.
std::filesystem::path utf8Path(std::string_view text) {
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

// The error_code overload turns a failed query into false instead of an exception, so the search
// goes on with the next candidate.
bool isRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

AssetLoader::AssetLoader(std::vector<std::filesystem::path> roots, MainThreadQueue& queue)
    : roots_(std::move(roots)), queue_(queue) {}

std::vector<std::filesystem::path> AssetLoader::defaultRoots() {
    std::vector<std::filesystem::path> roots;
#ifdef VELLUM_DEFAULT_GENERATED_ASSET_DIR
    roots.emplace_back(VELLUM_DEFAULT_GENERATED_ASSET_DIR);
#endif
#ifdef VELLUM_DEFAULT_ASSET_DIR
    roots.emplace_back(VELLUM_DEFAULT_ASSET_DIR);
#endif
    return roots;
}

bool AssetLoader::isSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    // A NUL would end the name early in C file calls, which would then open another file than the
    // one checked.
    if (path.find('\0') != std::string_view::npos) return false;
    for (const auto& part : utf8Path(path)) {
        // Compares whole path parts: "a/../b" is refused although it stays inside the root, while
        // "a..b" is accepted.
        if (part == "..") return false;
    }
    return true;
}

std::optional<std::filesystem::path> AssetLoader::resolve(std::string_view assetPath) const {
    std::string_view relative = stripAssetsPrefix(assetPath);
    // Checked after the prefix is gone, so "Assets//x", which becomes "/x", is refused. Joining an
    // absolute path to a root would drop the root.
    if (!isSafeRelativePath(relative)) return std::nullopt;
    const auto rel = utf8Path(relative);
    for (const auto& root : roots_) {
        auto candidate = root / rel;
        if (isRegularFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> AssetLoader::resolveResource(
    std::string_view name, std::initializer_list<std::string_view> extensions) const {
    if (!isSafeRelativePath(name)) return std::nullopt;
    // The roots form the outer loop, so root order beats extension order: x.csv in the first root
    // is chosen over x.json in the second.
    for (const auto& root : roots_) {
        for (auto extension : extensions) {
            std::string file(name);
            file += extension;
            auto candidate = root / "Resources" / utf8Path(file);
            if (isRegularFile(candidate)) return candidate;
        }
    }
    return std::nullopt;
}

TextAssetResult AssetLoader::readText(std::string_view assetPath) const {
    TextAssetResult result;
    auto file = resolve(assetPath);
    if (!file) {
        result.error = "asset not found: " + std::string(assetPath);
        return result;
    }
    auto text = readWholeFile(*file);
    if (!text) {
        result.error = "asset could not be read: " + std::string(assetPath);
        return result;
    }
    result.success = true;
    result.text = std::move(*text);
    return result;
}

TextAssetResult AssetLoader::loadTextResource(std::string_view name) const {
    TextAssetResult result;
    auto file = resolveResource(name, {".json", ".csv", ".txt", ".bytes"});
    if (!file) {
        result.error = "resource not found: " + std::string(name);
        return result;
    }
    auto text = readWholeFile(*file);
    if (!text) {
        result.error = "resource could not be read: " + std::string(name);
        return result;
    }
    result.success = true;
    result.text = std::move(*text);
    return result;
}

void AssetLoader::loadTextAsync(std::string assetPath, std::function<void(TextAssetResult)> completed) {
    // The file is read here, on the calling thread, before the function returns. Only the callback
    // is deferred, for failures as well as successes.
    auto result = readText(assetPath);
    queue_.post([completed = std::move(completed), result = std::move(result)]() mutable {
        if (completed) completed(std::move(result));
    });
}

}  // namespace Vellum::Platform
