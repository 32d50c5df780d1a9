#include "Platform/UI/Text.hpp"

#include "Platform/Render/Font.hpp"

#include <cmath>

namespace Vellum::Platform {

std::string stripMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string_view tag(text.data() + i + 1, close - i - 1);
                if (!tag.empty() && tag.find('<') == std::string_view::npos && tag.find(' ') != 0) {
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

void Text::drawUI(UiDrawContext& context) {
    const UiFrame& frame = context.frame;
    if (!frame.valid) return;
    std::string stripped;
    if (richText) stripped = stripMarkup(text);
    const std::string& content = richText ? stripped : text;
    if (content.empty()) return;
    FontLibrary* fonts = fontLibrary();
    if (!fonts) return;
    int pixelSize = static_cast<int>(std::lround(fontSize * frame.unitsToPixels * context.pixelScale));
    if (pixelSize < 1) return;
    int wrapWidth = wrap ? std::max(1, static_cast<int>(std::lround(frame.rect.w * context.pixelScale))) : 0;
    int column = static_cast<int>(alignment) % 3;
    if (cache_.renders == 0 || content != cache_.text || pixelSize != cache_.pixelSize || wrapWidth != cache_.wrap ||
        column != cache_.align) {
        auto align = column == 0 ? FontLibrary::Align::Left : column == 1 ? FontLibrary::Align::Center : FontLibrary::Align::Right;
        cache_.texture = fonts->render(content, pixelSize, wrapWidth, align);
        cache_.text = content;
        cache_.pixelSize = pixelSize;
        cache_.wrap = wrapWidth;
        cache_.align = column;
        ++cache_.renders;
    }
    const std::shared_ptr<Texture>& picture = cache_.texture;
    if (!picture) return;
    const RectF& r = frame.rect;
    float w = picture->width() / context.pixelScale;
    float h = picture->height() / context.pixelScale;
    int row = static_cast<int>(alignment) / 3;
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.w - w) * 0.5f : r.x + r.w - w;
    float y = row == 0 ? r.y + r.h - h : row == 1 ? r.y + (r.h - h) * 0.5f : r.y;
    Color tint{color.r * context.tint.r, color.g * context.tint.g, color.b * context.tint.b,
               color.a * context.tint.a * context.alpha};
    context.list.image(DrawSpace::Screen, context.key, picture,
                       {0, 0, static_cast<float>(picture->width()), static_cast<float>(picture->height())},
                       {std::round(x), std::round(y), w, h}, tint);
}

}  // namespace Vellum::Platform
