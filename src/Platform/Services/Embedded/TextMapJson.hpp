#pragma once

#include <map>
#include <optional>
#include <string>

namespace Vellum::Platform::Embedded {

// A flat map of texts as a JSON object text, and back.
std::string textMapToJson(const std::map<std::string, std::string>& map);
// Nothing when the text is not a JSON object whose values are all texts.
std::optional<std::map<std::string, std::string>> textMapFromJson(const std::string& json);

}  // namespace Vellum::Platform::Embedded
