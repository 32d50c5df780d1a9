/*
 * Reports the texts on screen and whether each one fits. The walk over the graphics collects one
 * entry per text, along with the rectangle its lines cover. Once the walk is done, a second pass
 * compares those rectangles in pairs and can only turn an entry's `fits` from true to false. The
 * JSON form is built from the same list.
 */
#include "Platform/UI/TextReport.hpp"

#include "Platform/SceneObject.hpp"
#include "Platform/UI/Text.hpp"
#include "Platform/UI/UiTree.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Vellum::Platform {

namespace {

struct Seen {
    const Text* text;
    RectF ink;  // where its lines are drawn
    std::size_t entry;
};

RectF inkRect(const Text& text, const RectF& box, const TextLines& lines) {
    // The enum runs row by row, so its value splits into column and row: MiddleRight is 5, which
    // gives column 2 and row 1. y grows upwards, so the upper row adds the spare height. Lines
    // wider than the box make the spare width negative and stick out on the sides away from the
    // alignment.
    const int column = static_cast<int>(text.alignment) % 3;
    const int row = static_cast<int>(text.alignment) / 3;
    const float w = static_cast<float>(lines.width);
    const float h = static_cast<float>(lines.height);
    const float x = column == 0 ? box.x : column == 1 ? box.x + (box.w - w) * 0.5f : box.x + box.w - w;
    const float y = row == 0 ? box.y + box.h - h : row == 1 ? box.y + (box.h - h) * 0.5f : box.y;
    return {x, y, w, h};
}

bool overlap(const RectF& a, const RectF& b) {
    // More than a couple of pixels each way: glyphs' blank margins touching is not an overlap.
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 2 && h > 2;
}

}  // namespace

std::vector<TextReportEntry> visibleTexts(const Engine& engine) {
    std::vector<TextReportEntry> entries;
    std::vector<Seen> seen;
    forEachGraphic(engine, [&](const VisibleGraphic& g) {
        const auto* text = dynamic_cast<const Text*>(g.graphic);
        if (!text || !g.frame.valid || g.alpha <= 0 || text->color.a <= 0) return;
        const std::string content = text->content();
        if (content.find_first_not_of(" \n") == std::string::npos) return;
        // With the margin in overlap(), a text that shows 2 pixels or less inside its mask counts
        // as hidden.
        if (g.clipped && (g.clip.w <= 0 || g.clip.h <= 0 || !overlap(g.clip, g.frame.rect))) return;
        const TextLines lines = text->fitted();
        TextReportEntry entry{text->name(), content, !lines.overflows && !(lines.cut && !lines.ellipsis)};
        // Taken before the push_back below, so the size is the new entry's index; an index stays
        // good when the vector grows.
        seen.push_back({text, inkRect(*text, g.frame.rect, lines), entries.size()});
        entries.push_back(std::move(entry));
    });
    for (std::size_t i = 0; i < seen.size(); ++i) {
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            if (seen[i].text->sceneObject().parent() != seen[j].text->sceneObject().parent()) continue;
            if (!overlap(seen[i].ink, seen[j].ink)) continue;
            entries[seen[i].entry].fits = false;
            entries[seen[j].entry].fits = false;
        }
    }
    return entries;
}

std::string visibleTextsJson(const Engine& engine) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& entry : visibleTexts(engine)) {
        list.push_back({{"name", entry.name}, {"text", entry.text}, {"fits", entry.fits}});
    }
    // Bytes that are not valid UTF-8 become U+FFFD instead of making dump() throw.
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Vellum::Platform
