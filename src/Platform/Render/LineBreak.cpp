/*
 * Splits UTF-8 text into lines that fit a width, using a measuring function supplied by the
 * caller. breakLines() decodes the text to code points, cuts it at newlines and passes each
 * paragraph to breakParagraph(), which takes the longest prefix that ends at an allowed break.
 * mayBreakBefore() decides where that is from the two characters around the gap. Lines are encoded
 * again for measuring and for the result, so cuts never fall inside a character.
 */
#include "Platform/Render/LineBreak.hpp"

#include <algorithm>
#include <array>

namespace Vellum::Platform {

namespace {

// Marks that close a phrase or end a sentence: they stay on the line of what they follow.
constexpr std::array<char32_t, 40> kClosing{
    U'，', U'。', U'、', U'！', U'？', U'；', U'：', U'）', U'」', U'』', U'】', U'〕', U'〉', U'》', U'〗', U'〙',
    U'…', U'‥', U'·', U'・', U'ー', U'～', U'％', U'’', U'”', U',', U'.', U'!', U'?', U';', U':', U')', U']',
    U'}', U'%', U'\'', U'"', U'>', U'﹐', U'﹒'};
// Marks that open a phrase: they stay on the line of what follows them.
constexpr std::array<char32_t, 18> kOpening{U'（', U'「', U'『', U'【', U'〔', U'〈', U'《', U'〖', U'〘', U'‘',
                                            U'“', U'(', U'[', U'{', U'<', U'$', U'¥', U'＄'};

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Scripts written without spaces between words: a line may break between any two of them.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

}  // namespace

bool cannotStartLine(char32_t c) { return std::find(kClosing.begin(), kClosing.end(), c) != kClosing.end(); }
bool cannotEndLine(char32_t c) { return std::find(kOpening.begin(), kOpening.end(), c) != kOpening.end(); }

// Each byte that cannot begin a valid sequence here becomes one U+FFFD and decoding resumes at the
// next byte, so damage stays local.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Counts the continuation bytes from the lead byte's high bits; -1 marks a byte that
        // cannot lead. For E3 81 82 the count is 2, and the payload bits join to U+3042.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // The length is tested before any continuation byte is read, so a sequence cut off at the
        // end of the text is not read past it.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += c;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The reverse of decodeUtf8(): the value's size picks one to four bytes, and each byte after the
// first carries six bits. U+3042 becomes E3 81 82.
std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

// Whether a soft break may fall between text[i - 1] and text[i].
bool mayBreakBefore(const std::u32string& text, std::size_t i) {
    if (i == 0 || i >= text.size()) return false;
    const char32_t before = text[i - 1];
    const char32_t after = text[i];
    if (isSpace(after)) return false;  // the break goes after the spaces
    if (cannotStartLine(after) || cannotEndLine(before)) return false;
    if (isSpace(before)) return true;
    if (before == U'-' || before == U'/') return !isSpace(after);
    // One such character on either side is enough, so a line may also break where these scripts
    // meet Latin letters.
    return breaksAnywhere(before) || breaksAnywhere(after);
}

std::u32string trimmedEnd(std::u32string line) {
    while (!line.empty() && isSpace(line.back())) line.pop_back();
    return line;
}

// One paragraph (no line breaks in it) broken greedily.
void breakParagraph(const std::u32string& text, int maxWidth, const std::function<int(const std::string&)>& width,
                    std::vector<std::string>& lines) {
    std::size_t start = 0;
    while (start < text.size()) {
        if (width(encodeUtf8(trimmedEnd(text.substr(start)))) <= maxWidth) {
            lines.push_back(encodeUtf8(trimmedEnd(text.substr(start))));
            return;
        }
        // The last allowed break where the line still fits; failing that, the last point
        // where it fits (a word wider than the line), preferring one the rules allow.
        std::size_t best = 0, forced = 0, forcedAllowed = 0;
        for (std::size_t end = start + 1; end <= text.size(); ++end) {
            const bool fits = width(encodeUtf8(trimmedEnd(text.substr(start, end - start)))) <= maxWidth;
            // Stops at the first prefix that is too wide, taking longer ones to be no narrower.
            if (!fits) break;
            if (end < text.size() && mayBreakBefore(text, end)) best = end;
            forced = end;
            if (end < text.size() && !cannotStartLine(text[end]) && !cannotEndLine(text[end - 1])) forcedAllowed = end;
        }
        // With a limit of 4, "abcd)e" has no soft break. Cutting at 4 would start a line with the
        // bracket, so the cut at 3 wins: "abc", "d)e". If not even one character fits, start + 1
        // still takes one, so the loop always advances.
        std::size_t cut = best ? best : forcedAllowed ? forcedAllowed : forced ? forced : start + 1;
        lines.push_back(encodeUtf8(trimmedEnd(text.substr(start, cut - start))));
        // Spaces at the break are dropped, so they do not indent the next line.
        start = cut;
        while (start < text.size() && isSpace(text[start])) ++start;
    }
}

}  // namespace

// Returns at least one line: empty text gives one empty line, and "a\n" gives "a" and an empty
// one. A width of zero or less turns wrapping off but still splits at newlines.
std::vector<std::string> breakLines(const std::string& utf8, int maxWidth,
                                    const std::function<int(const std::string&)>& width) {
    std::vector<std::string> lines;
    const std::u32string text = decodeUtf8(utf8);
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(U'\n', start);
        const std::u32string paragraph = text.substr(start, end == std::u32string::npos ? end : end - start);
        if (paragraph.empty() || maxWidth <= 0) {
            lines.push_back(encodeUtf8(paragraph));
        } else {
            breakParagraph(paragraph, maxWidth, width, lines);
        }
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace Vellum::Platform
