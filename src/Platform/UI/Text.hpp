#pragma once

#include "Platform/Math.hpp"
#include "Platform/Render/Texture.hpp"
#include "Platform/UI/Graphic.hpp"

#include <memory>
#include <string>

namespace Vellum::Platform {

// Where text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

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

    void drawUI(UiDrawContext& context) override;

    // The picture last drawn (null before the first draw or for empty text), and its size in logical pixels.
    const std::shared_ptr<Texture>& renderedTexture() const { return cache_.texture; }
    // How many times this element's text was drawn into a picture.
    int renderCount() const { return cache_.renders; }

private:
    // The picture of the text and what it was drawn for; a copied element draws its own.
    struct Cache {
        Cache() = default;
        Cache(const Cache&) {}
        Cache& operator=(const Cache&) { return *this; }
        std::shared_ptr<Texture> texture;
        std::string text;
        int pixelSize = -1;
        int wrap = -1;
        int align = -1;
        int renders = 0;
    };
    Cache cache_;
};

// `text` without rich-text markup.
std::string stripMarkup(const std::string& text);

}  // namespace Vellum::Platform
