/*
 * Feeds PlayerTextFilter::filter a table of byte strings and checks both the text it keeps and the
 * refused flag that reports whether anything was left out. A last case checks the size limit in
 * bytes.
 */
#include "Account/PlayerTextFilter.hpp"

#include <gtest/gtest.h>

namespace Vellum {
namespace {

TEST(PlayerTextFilter, KeepsWhatAFontDrawsAndLeavesOutControlDirectionAndBrokenBytes) {
    struct Case {
        const char* what;
        std::string given;
        std::string kept;
        bool refused;
    };
    // Several literals are split after a hex escape because \x takes every hex digit that follows:
    // "\x80" "b" written as one literal would read as \x80b.
    const std::vector<Case> cases = {
        {"a plain name", "貓奴阿明 Ming", "貓奴阿明 Ming", false},
        {"control characters", "a\tb\nc\x01\x7f" "d\xc2\x85", "abcd", true},
        {"direction overrides and marks", "\xe2\x80\xae" "evil\xe2\x80\xac\xe2\x81\xa6" "x\xe2\x80\x8f", "evilx", true},
        {"invisible joiners", "a\xe2\x80\x8b" "b\xef\xbb\xbf", "ab", true},
        {"a lone continuation byte", "a\x80" "b", "ab", true},
        {"an overlong form", "\xc0\xaf" "x", "x", true},
        {"a surrogate", "\xed\xa0\x80" "y", "y", true},
        {"a character cut short", "z\xe8\xb2", "z", true},
        {"past U+10FFFF", "\xf4\x90\x80\x80" "w", "w", true},
        {"13 characters cut at 12", "一二三四五六七八九十壹貳參", "一二三四五六七八九十壹貳", true},
    };
    for (const auto& c : cases) {
        const auto filtered = PlayerTextFilter::filter(c.given, PlayerTextFilter::kMaxNameCharacters);
        EXPECT_EQ(filtered.text, c.kept) << c.what;
        EXPECT_EQ(filtered.refused, c.refused) << c.what;
    }
    // A 30,000-character name keeps only what the profile shows, far within the cloud store's limit.
    std::string huge;
    for (int i = 0; i < 30000; ++i) huge += "貓";
    // kMaxNameCharacters is 12 and this character takes 3 bytes in UTF-8, so 12 * 3 = 36 bytes
    // remain.
    EXPECT_EQ(PlayerTextFilter::filter(huge, PlayerTextFilter::kMaxNameCharacters).text.size(), 36u);
}

}  // namespace
}  // namespace Vellum
