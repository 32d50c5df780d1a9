#pragma once

#include "Platform/Math.hpp"
#include "Platform/Render/Texture.hpp"
#include "Platform/UI/Graphic.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vellum::Platform {

// Where text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// How text larger than its rectangle is fitted: left as it is (it overflows), shrunk
// (down to `minFontSize`, then cut at its end), or cut with "…" at its end or at its
// start (a field being typed in shows the latest text). A line that does not wrap is
// fitted to the width; wrapped text to the height as well (its last line that fits
// ends in "…"; CutStart cuts wrapped text at its end too).
enum class TextFit { None, Shrink, CutEnd, CutStart };

// The lines of a text as fitted into a box, in pixels.
struct TextLines {
    std::vector<std::string> lines;
    int pixelSize = 0;
    int width = 0;
    int height = 0;
    bool cut = false;        // some of the text is not shown
    bool ellipsis = false;   // ... and "…" says so
    bool overflows = false;  // the lines are wider or taller than the box
};

// A UI text element. The game writes `text` directly; the picture of the text is
// drawn again only when the text, its size, its wrapping or its alignment changes.
class Text : public Graphic {
public:
    Text() { color = {0.2f, 0.16f, 0.14f, 1.0f}; }

    std::string text;
    int fontSize = 28;
    bool richText = false;  // markup such as <color=#fff> or <b> is left out of the picture
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;  // wrap lines at the rectangle's width
    TextFit fit = TextFit::None;  // for text that does not wrap
    int minFontSize = 0;          // how far TextFit::Shrink goes (0: half of fontSize)
    int maxLines = 0;             // at most this many lines, the last one ending in "…" (0: no limit)

    void drawUI(UiDrawContext& context) override;

    // The text without its markup, as it is drawn.
    std::string content() const;
    // The size (canvas units) the text takes at its font size: its widest line, or broken
    // at `wrapWidth` units when wrapping (0: only at line breaks), capped at `maxLines`.
    Vec2 preferredSize(float wrapWidth = 0) const;
    // The text fitted into a box of `boxWidth` x `boxHeight` pixels at `pixelSize`.
    TextLines fitInto(int pixelSize, int boxWidth, int boxHeight, int minPixelSize) const;
    // The text fitted into its rectangle as it stands (what the next draw shows).
    TextLines fitted() const;

    // The picture last drawn (null before the first draw or for empty text), and its size in logical pixels.
    const std::shared_ptr<Texture>& renderedTexture() const { return cache_.texture; }
    // How many times this element's text was drawn into a picture.
    int renderCount() const { return cache_.renders; }
    // The text as last drawn, after fitting (empty before the first draw).
    const std::string& shownText() const { return cache_.shown; }

private:
    // The picture of the text and what it was drawn for; a copied element draws its own.
    struct Cache {
        Cache() = default;
        Cache(const Cache&) {}
        Cache& operator=(const Cache&) { return *this; }
        std::shared_ptr<Texture> texture;
        std::string text;
        std::string shown;
        int pixelSize = -1;
        int boxWidth = -1;
        int boxHeight = -1;
        int maxLines = -1;
        int minSize = -1;
        int fit = -1;
        int wrap = -1;
        int align = -1;
        int renders = 0;
    };
    Cache cache_;
};

// `text` without rich-text markup.
std::string stripMarkup(const std::string& text);

// The text to draw and its pixel size so that one line fits `boxWidth` pixels.
struct FittedLine {
    std::string text;
    int pixelSize = 0;
};
FittedLine fitLine(const std::string& text, int pixelSize, int minPixelSize, int boxWidth, TextFit fit,
                   const std::function<int(const std::string&, int)>& lineWidth);

}  // namespace Vellum::Platform
