#pragma once

#include "Platform/Math.hpp"
#include "Platform/Render/Texture.hpp"
#include "Platform/UI/Graphic.hpp"

#include <functional>
#include <memory>
#include <string>

namespace Vellum::Platform {

// Where text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// How a line of text wider than its rectangle is fitted (text that does not wrap):
// left as it is, shrunk (down to `minFontSize`, then cut at its end), or cut with
// "…" at its end or at its start (a field being typed in shows the latest text).
enum class TextFit { None, Shrink, CutEnd, CutStart };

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

    void drawUI(UiDrawContext& context) override;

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
