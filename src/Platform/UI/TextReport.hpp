#pragma once

#include <string>
#include <vector>

namespace Vellum::Platform {

class Engine;

// One visible text as a player sees it, for the runner's `dump`.
struct TextReportEntry {
    std::string name;
    std::string text;
    // False when its lines exceed its box, it was cut without "…", or it overlaps a
    // text beside it (a sibling).
    bool fits = true;
};

// Every visible text (active, enabled, not transparent, not masked away, not empty).
std::vector<TextReportEntry> visibleTexts(const Engine& engine);
// The same as JSON: [{"name": ..., "text": ..., "fits": ...}, ...].
std::string visibleTextsJson(const Engine& engine);

}  // namespace Vellum::Platform
