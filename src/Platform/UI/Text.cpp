/*
 * Breaks a string into lines, makes them fit a box by shrinking or cutting, and draws the result
 * as one texture. Drawing converts the font size and the box to pixels and calls fitInto, which
 * picks a size and has linesAt break and shorten the lines at it. The texture is kept in cache_
 * and made again when a compared input changes. preferredSize takes a shorter path: it measures
 * the text without fitting it, so that a layout can size the box first.
 */
#include "Platform/UI/Text.hpp"

#include "Platform/Render/Font.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vellum::Platform {

// A '<' starts a tag when a '>' follows and the text between is not empty, holds no other '<' and
// does not begin with a space. Any such tag is dropped, whatever its name: "<b>Hi</b>" gives "Hi",
// while "1 < 2 > 0" stays whole.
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

namespace {

constexpr const char* kEllipsis = "…";

// Byte offsets where each code point of `text` starts, and the end.
std::vector<std::size_t> codePointStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have 10 as their top bits; skipping them means a cut at one of
        // these offsets never splits a character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    // The extra entry makes size() - 1 the number of code points, and lets a cut that keeps them
    // all index the end.
    starts.push_back(text.size());
    return starts;
}

}  // namespace

FittedLine fitLine(const std::string& text, int pixelSize, int minPixelSize, int boxWidth, TextFit fit,
                   const std::function<int(const std::string&, int)>& lineWidth) {
    FittedLine line{text, pixelSize};
    if (fit == TextFit::None || boxWidth <= 0 || lineWidth(text, pixelSize) <= boxWidth) return line;
    // Shrinking goes down a pixel at a time; if the line is still too wide at the smallest size,
    // it is cut at that size like the other fits.
    if (fit == TextFit::Shrink) {
        const int smallest = std::max(1, minPixelSize);
        while (line.pixelSize > smallest && lineWidth(text, line.pixelSize) > boxWidth) --line.pixelSize;
        if (lineWidth(text, line.pixelSize) <= boxWidth) return line;
    }
    // The most code points that fit with the ellipsis, found by halving.
    const auto starts = codePointStarts(text);
    const std::size_t count = starts.size() - 1;
    // For "abcdef" and keep 2, CutStart gives "…ef" and the other fits give "ab…".
    auto cut = [&](std::size_t keep) {
        return fit == TextFit::CutStart ? kEllipsis + text.substr(starts[count - keep])
                                        : text.substr(0, starts[keep]) + kEllipsis;
    };
    std::size_t low = 0;
    std::size_t high = count;
    while (low < high) {
        // Rounding up keeps mid above low: with low 3 and high 4, rounding down would try 3 again
        // without end. A keep of 0 is never measured, so a box too narrow for anything still gets
        // the lone ellipsis.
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

std::string Text::content() const { return richText ? stripMarkup(text) : text; }

namespace {

// `line` with "…" at its end, shortened until it fits `boxWidth`.
std::string withEllipsis(const std::string& line, int pixelSize, int boxWidth, FontLibrary& fonts) {
    const auto starts = codePointStarts(line);
    std::size_t keep = starts.size() - 1;
    while (true) {
        // The ellipsis is added even to a line that fits, because it stands for the lines dropped
        // after it. Trailing spaces go first, so "one two" cut after four characters reads "one…".
        // Stopping at keep 0 also prevents the unsigned count from wrapping round.
        std::string cut = line.substr(0, starts[keep]);
        while (!cut.empty() && cut.back() == ' ') cut.pop_back();
        cut += kEllipsis;
        if (keep == 0 || fonts.lineWidth(cut, pixelSize) <= boxWidth) return cut;
        --keep;
    }
}

// The lines at one size, kept to `limit` lines (the last one then ends in "…").
TextLines linesAt(const std::string& content, int pixelSize, int boxWidth, bool wrap, TextFit fit, std::size_t limit,
                  FontLibrary& fonts) {
    TextLines out;
    out.pixelSize = pixelSize;
    if (wrap) {
        out.lines = fonts.lines(content, pixelSize, boxWidth);
    } else {
        // A width of 0 stands for no wrapping, here and in preferredSize.
        out.lines = fonts.lines(content, pixelSize, 0);
        if (fit != TextFit::None) {
            auto measure = [&fonts](const std::string& line, int size) { return fonts.lineWidth(line, size); };
            for (auto& line : out.lines) {
                // A line is shrunk alone only when it is the whole text: lines of one text share a size.
                const TextFit lineFit = fit == TextFit::Shrink && out.lines.size() > 1 ? TextFit::CutEnd : fit;
                // The size is passed as its own minimum, so fitLine can only cut here; the search
                // for a smaller size belongs to fitInto.
                FittedLine fittedLine = fitLine(line, pixelSize, pixelSize, boxWidth, lineFit, measure);
                if (fittedLine.text != line) out.cut = out.ellipsis = true;
                line = fittedLine.text;
            }
        }
    }
    if (limit > 0 && out.lines.size() > limit) {
        out.lines.resize(limit);
        // Without a box width the bound is so large that only trailing spaces are removed before
        // the ellipsis.
        out.lines.back() = withEllipsis(out.lines.back(), pixelSize, boxWidth > 0 ? boxWidth : 1 << 30, fonts);
        out.cut = out.ellipsis = true;
    }
    const FontLibrary::Extent extent = fonts.measureLines(out.lines, pixelSize);
    out.width = extent.width;
    out.height = extent.height;
    return out;
}

// How many lines of `pixelSize` fit `boxHeight` (at least one).
std::size_t linesThatFit(int boxHeight, int pixelSize, FontLibrary& fonts) {
    // Starting at one means a box lower than a single line still gets one. The spare pixel matches
    // the tolerance of tooBig in fitInto.
    std::size_t n = 1;
    while (fonts.textHeight(static_cast<int>(n) + 1, pixelSize) <= boxHeight + 1 && n < 10000) ++n;
    return n;
}

}  // namespace

TextLines Text::fitInto(int pixelSize, int boxWidth, int boxHeight, int minPixelSize) const {
    TextLines none;
    const std::string shown = content();
    FontLibrary* fonts = fontLibrary();
    // Refusing sizes below 1 also keeps the clamp further down valid, since its lower bound of 1
    // must not exceed pixelSize.
    if (shown.empty() || !fonts || pixelSize < 1) return none;
    const std::size_t cap = maxLines > 0 ? static_cast<std::size_t>(maxLines) : 0;
    // The box height limits lines only for wrapped text with a fit; otherwise maxLines alone
    // counts, 0 meaning no limit. With maxLines 5 and room for 3 lines the limit is 3.
    auto limitAt = [&](int size) {
        if (fit == TextFit::None || !wrap) return cap;
        const std::size_t byHeight = linesThatFit(boxHeight, size, *fonts);
        return cap ? std::min(cap, byHeight) : byHeight;
    };
    auto tooBig = [&](const TextLines& lines) { return lines.width > boxWidth + 1 || lines.height > boxHeight + 1; };
    TextLines result;
    if (fit == TextFit::Shrink) {
        // The largest size at which the whole text fits, found by halving; else the smallest, cut.
        const int smallest = std::clamp(minPixelSize, 1, pixelSize);
        TextLines whole = linesAt(shown, pixelSize, boxWidth, wrap, TextFit::None, cap, *fonts);
        // The cut flag is tested as well as the size: lines dropped by maxLines could leave a
        // block that fits the box but lacks part of the text.
        if (!tooBig(whole) && !whole.cut) {
            result = whole;
        } else {
            int low = smallest, high = pixelSize - 1;
            // 0 means that no size fitted, as tried sizes start at 1. From 10 to 19, if 15 is the
            // largest that fits, the search tries 14, 17, 15 and 16 and ends with 15.
            int found = 0;
            while (low <= high) {
                const int mid = (low + high) / 2;
                TextLines at = linesAt(shown, mid, boxWidth, wrap, TextFit::None, cap, *fonts);
                if (!tooBig(at) && !at.cut) {
                    found = mid;
                    low = mid + 1;
                } else {
                    high = mid - 1;
                }
            }
            result = found ? linesAt(shown, found, boxWidth, wrap, TextFit::None, cap, *fonts)
                           : linesAt(shown, smallest, boxWidth, wrap, fit, limitAt(smallest), *fonts);
        }
    } else {
        result = linesAt(shown, pixelSize, boxWidth, wrap, fit, limitAt(pixelSize), *fonts);
    }
    // Measured after fitting, so it can still be true, for example with no fit or when one line is
    // higher than the box.
    result.overflows = tooBig(result);
    return result;
}

TextLines Text::fitted() const {
    const UiFrame frame = uiFrame(sceneObject());
    if (!frame.valid) return {};
    const int pixelSize = static_cast<int>(std::lround(fontSize * frame.unitsToPixels));
    // Without a minimum font size, text may shrink to half its size, 24 pixels to 12.
    const int smallest = minFontSize > 0 ? static_cast<int>(std::lround(minFontSize * frame.unitsToPixels)) : pixelSize / 2;
    return fitInto(pixelSize, std::max(1, static_cast<int>(std::lround(frame.rect.w))),
                   std::max(1, static_cast<int>(std::lround(frame.rect.h))), smallest);
}

Vec2 Text::preferredSize(float wrapWidth) const {
    FontLibrary* fonts = fontLibrary();
    const std::string shown = content();
    if (!fonts || shown.empty()) return {0, 0};
    const UiFrame frame = uiFrame(sceneObject());
    // An element without a valid frame is measured at one pixel per unit.
    const float k = frame.valid && frame.unitsToPixels > 0 ? frame.unitsToPixels : 1;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * k)));
    auto lines = fonts->lines(shown, pixelSize, wrap && wrapWidth > 0 ? static_cast<int>(wrapWidth * k) : 0);
    if (maxLines > 0 && lines.size() > static_cast<std::size_t>(maxLines)) lines.resize(static_cast<std::size_t>(maxLines));
    const FontLibrary::Extent extent = fonts->measureLines(lines, pixelSize);
    // A pixel to spare, so that rounding never breaks the line the layout measured.
    return {std::ceil((extent.width + 1) / k), std::ceil(extent.height / k)};
}

void Text::drawUI(UiDrawContext& context) {
    const UiFrame& frame = context.frame;
    if (!frame.valid) return;
    if (text.empty()) return;
    FontLibrary* fonts = fontLibrary();
    if (!fonts) return;
    const float scale = frame.unitsToPixels * context.pixelScale;
    int pixelSize = static_cast<int>(std::lround(fontSize * scale));
    if (pixelSize < 1) return;
    const int boxWidth = std::max(1, static_cast<int>(std::lround(frame.rect.w * context.pixelScale)));
    const int boxHeight = std::max(1, static_cast<int>(std::lround(frame.rect.h * context.pixelScale)));
    const int smallest = minFontSize > 0 ? static_cast<int>(std::lround(minFontSize * scale)) : pixelSize / 2;
    // The alignment values run three to a row, left to right and from the top row down, so 7 is
    // column 1 and row 2: centred at the bottom.
    int column = static_cast<int>(alignment) % 3;
    const int wrapWidth = wrap ? boxWidth : 0;
    // Position, row, colour, tint and alpha are not compared because they are applied while
    // drawing; moving or fading a text reuses its texture.
    if (cache_.renders == 0 || text != cache_.text || pixelSize != cache_.pixelSize || wrapWidth != cache_.wrap ||
        column != cache_.align || boxWidth != cache_.boxWidth || boxHeight != cache_.boxHeight ||
        static_cast<int>(fit) != cache_.fit || maxLines != cache_.maxLines || smallest != cache_.minSize) {
        auto align = column == 0 ? FontLibrary::Align::Left : column == 1 ? FontLibrary::Align::Center : FontLibrary::Align::Right;
        TextLines lines = fitInto(pixelSize, boxWidth, boxHeight, smallest);
        cache_.texture = fonts->renderLines(lines.lines, lines.pixelSize, align);
        cache_.text = text;
        cache_.shown.clear();
        for (std::size_t i = 0; i < lines.lines.size(); ++i) cache_.shown += (i ? "\n" : "") + lines.lines[i];
        // Wrapped text shown in full is recorded without the line breaks that wrapping put in.
        if (wrap && !lines.cut) cache_.shown = content();
        cache_.pixelSize = pixelSize;
        cache_.wrap = wrapWidth;
        cache_.align = column;
        cache_.boxWidth = boxWidth;
        cache_.boxHeight = boxHeight;
        cache_.fit = static_cast<int>(fit);
        cache_.maxLines = maxLines;
        cache_.minSize = smallest;
        // Counted even when no texture came back, so the same inputs are not rendered again on
        // each draw.
        ++cache_.renders;
    }
    const std::shared_ptr<Texture>& picture = cache_.texture;
    if (!picture) return;
    const RectF& r = frame.rect;
    // The texture is made at pixelScale times the logical size, so 200 texture pixels at a scale
    // of 2 cover 100 on the screen.
    float w = picture->width() / context.pixelScale;
    float h = picture->height() / context.pixelScale;
    int row = static_cast<int>(alignment) / 3;
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.w - w) * 0.5f : r.x + r.w - w;
    // y grows upwards from the bottom edge: a picture 20 high in a rectangle at y 10 and 50 high
    // sits at 40 for the top row, 25 for the middle and 10 for the bottom.
    float y = row == 0 ? r.y + r.h - h : row == 1 ? r.y + (r.h - h) * 0.5f : r.y;
    Color tint{color.r * context.tint.r, color.g * context.tint.g, color.b * context.tint.b,
               color.a * context.tint.a * context.alpha};
    context.list.image(DrawSpace::Screen, context.key, picture,
                       {0, 0, static_cast<float>(picture->width()), static_cast<float>(picture->height())},
                       {std::round(x), std::round(y), w, h}, tint);
}

}  // namespace Vellum::Platform
