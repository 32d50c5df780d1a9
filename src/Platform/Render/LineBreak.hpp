#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Vellum::Platform {

// Line-breaking rules of Chinese and English typesetting (kinsoku): a closing mark
// (，。、！？）」』 and , . ! ? ) and the like) never starts a line, an opening one
// (（「『 ( “ and the like) never ends one.
bool cannotStartLine(char32_t c);
bool cannotEndLine(char32_t c);

// The UTF-8 code points of `text`.
std::u32string decodeUtf8(const std::string& text);
std::string encodeUtf8(const std::u32string& text);

// Breaks `text` into lines no wider than `maxWidth` (as `width` measures them): at line
// breaks, between Han characters, and at spaces in Latin text (a word is split only when it
// is wider than a line alone), never against the kinsoku rules unless a line would
// otherwise hold nothing. Spaces at a soft break are dropped. `maxWidth` <= 0 breaks only
// at line breaks.
std::vector<std::string> breakLines(const std::string& text, int maxWidth,
                                    const std::function<int(const std::string&)>& width);

}  // namespace Vellum::Platform
