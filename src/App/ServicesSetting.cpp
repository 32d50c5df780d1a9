/*
 * Picks the services address from the flag or, when no flag was given, from services.json, and
 * puts a non-empty result of either source through the same URL check, so an empty string is a
 * success without an address while nullopt is a failure.
 */
#include "App/ServicesSetting.hpp"

#include "Platform/Services/Embedded/PrivateFiles.hpp"
#include "Platform/Services/Remote/ServicesUrl.hpp"

#include <nlohmann/json.hpp>

namespace Vellum::App {

namespace {

constexpr std::size_t kMaxSettingBytes = 16 * 1024;

}  // namespace

std::optional<std::string> resolveServicesUrl(const std::string& flag, bool flagGiven,
                                              const std::filesystem::path& dataDirectory, std::string& error) {
    std::string url = flag;
    if (!flagGiven) {
        const auto file = dataDirectory / "services.json";
        auto read = Platform::Embedded::readPrivateFile(file, kMaxSettingBytes);
        if (read.missing()) return std::string();
        if (read.error) {
            error = "the services setting cannot be read: " + *read.error;
            return std::nullopt;
        }
        // With exceptions turned off, malformed JSON comes back as a discarded value, which the
        // next test has to catch before "url" is looked up.
        const auto parsed = nlohmann::json::parse(*read.content, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object() ||
            (parsed.contains("url") && !parsed["url"].is_string())) {
            error = "the services setting " + file.string() + " is not a JSON object with a text \"url\"";
            return std::nullopt;
        }
        url = parsed.value("url", std::string());
    }
    if (url.empty()) return std::string();
    if (!Platform::Remote::parseServicesUrl(url, error)) return std::nullopt;
    return url;
}

}  // namespace Vellum::App
