/*
 * Turns a string into a cached picture and places it in the element's rectangle. drawUI strips
 * markup, works out sizes in physical pixels, has fitLine shorten or shrink a line that does not
 * wrap, and has the font library render the result. Later draws reuse that picture while the
 * values stored beside it still match. The measuring function is passed into fitLine, so the
 * fitting itself does not depend on the font library.
 */
#include "Platform/UI/Text.hpp"

#include "Platform/Render/Font.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vellum::Platform {

std::string stripMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string_view tag(text.data() + i + 1, close - i - 1);
                // A '<' that opens no tag stays as text. In "1<2 and <b>3</b>" the first '<'
                // reaches the '>' of the b tag, but another '<' lies between, so it is kept and
                // the result is "1<2 and 3". "a < b > c" is kept whole because of the space after
                // '<'.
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

namespace {

constexpr const char* kEllipsis = "…";

// Byte offsets where each code point of `text` starts, and the end.
std::vector<std::size_t> codePointStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the top bits 10, so any other byte starts a code point.
        // Cutting at these offsets never splits a character's bytes.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}

}  // namespace

FittedLine fitLine(const std::string& text, int pixelSize, int minPixelSize, int boxWidth, TextFit fit,
                   const std::function<int(const std::string&, int)>& lineWidth) {
    FittedLine line{text, pixelSize};
    if (fit == TextFit::None || boxWidth <= 0 || lineWidth(text, pixelSize) <= boxWidth) return line;
    if (fit == TextFit::Shrink) {
        // Shrinking goes one pixel at a time and stops at 1 at the lowest. If the line is still
        // too wide there, it is cut at its end at that smallest size.
        const int smallest = std::max(1, minPixelSize);
        while (line.pixelSize > smallest && lineWidth(text, line.pixelSize) > boxWidth) --line.pixelSize;
        if (lineWidth(text, line.pixelSize) <= boxWidth) return line;
    }
    // The most code points that fit with the ellipsis, found by halving.
    const auto starts = codePointStarts(text);
    const std::size_t count = starts.size() - 1;
    // Keeps `keep` code points beside the ellipsis, from the end for CutStart and from the
    // beginning otherwise. The final entry of `starts` is the text's size, so keeping 0 from the
    // end gives the ellipsis alone.
    auto cut = [&](std::size_t keep) {
        return fit == TextFit::CutStart ? kEllipsis + text.substr(starts[count - keep])
                                        : text.substr(0, starts[keep]) + kEllipsis;
    };
    std::size_t low = 0;
    std::size_t high = count;
    while (low < high) {
        // Rounded up so that the range always shrinks: with low 3 and high 4, rounding down would
        // try 3 again without end. The search counts on a line not getting narrower as code points
        // are added.
        const std::size_t mid = (low + high + 1) / 2;
        if (lineWidth(cut(mid), line.pixelSize) <= boxWidth) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    line.text = cut(low);
    return line;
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
    // At least 1, because fitLine takes a width of 0 or less as no limit.
    const int boxWidth = std::max(1, static_cast<int>(std::lround(frame.rect.w * context.pixelScale)));
    int wrapWidth = wrap ? boxWidth : 0;
    // TextAnchor lists three columns for each of three rows, so MiddleRight, which is 5, gives
    // column 2 here and row 1 below.
    int column = static_cast<int>(alignment) % 3;
    const TextFit fitting = wrap ? TextFit::None : fit;
    // The comparison uses the text before fitting, so a shortened line is not measured again on
    // each draw.
    if (cache_.renders == 0 || content != cache_.text || pixelSize != cache_.pixelSize || wrapWidth != cache_.wrap ||
        column != cache_.align || boxWidth != cache_.boxWidth || static_cast<int>(fitting) != cache_.fit) {
        auto align = column == 0 ? FontLibrary::Align::Left : column == 1 ? FontLibrary::Align::Center : FontLibrary::Align::Right;
        const int smallest = minFontSize > 0 ? static_cast<int>(std::lround(minFontSize * frame.unitsToPixels *
                                                                            context.pixelScale))
                                             : pixelSize / 2;
        auto measure = [fonts](const std::string& line, int size) { return fonts->lineWidth(line, size); };
        FittedLine fitted = fitLine(content, pixelSize, smallest, boxWidth, fitting, measure);
        cache_.texture = fonts->render(fitted.text, fitted.pixelSize, wrapWidth, align);
        cache_.text = content;
        cache_.shown = fitted.text;
        cache_.pixelSize = pixelSize;
        cache_.wrap = wrapWidth;
        cache_.align = column;
        cache_.boxWidth = boxWidth;
        cache_.fit = static_cast<int>(fitting);
        ++cache_.renders;
    }
    const std::shared_ptr<Texture>& picture = cache_.texture;
    if (!picture) return;
    const RectF& r = frame.rect;
    // The picture is in physical pixels and the frame in logical ones: at a pixelScale of 2, a
    // picture 200 wide takes up 100.
    float w = picture->width() / context.pixelScale;
    float h = picture->height() / context.pixelScale;
    int row = static_cast<int>(alignment) / 3;
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.w - w) * 0.5f : r.x + r.w - w;
    // y grows upwards, so the top row is the one that adds the rectangle's height.
    float y = row == 0 ? r.y + r.h - h : row == 1 ? r.y + (r.h - h) * 0.5f : r.y;
    Color tint{color.r * context.tint.r, color.g * context.tint.g, color.b * context.tint.b,
               color.a * context.tint.a * context.alpha};
    context.list.image(DrawSpace::Screen, context.key, picture,
                       {0, 0, static_cast<float>(picture->width()), static_cast<float>(picture->height())},
                       {std::round(x), std::round(y), w, h}, tint);
}

}  // namespace Vellum::Platform
