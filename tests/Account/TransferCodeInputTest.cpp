/*
 * Tests the two ways a typed transfer code is handled: normalize() judges a whole entry and gives
 * the dashed upper-case form or nothing, while filter() cleans text as it is typed and tells
 * whether anything was refused.
 */
#include "Account/TransferCodeInput.hpp"

#include <gtest/gtest.h>

namespace {

TEST(TransferCodeInput, ACodeIsTakenWithOrWithoutDashesInEitherCaseAndNothingElseIs) {
    const struct {
        const char* typed;
        std::optional<std::string> code;
    } cases[] = {
        {"ABCD-EFGH-JKLM", "ABCD-EFGH-JKLM"},
        {"abcdefghjklm", "ABCD-EFGH-JKLM"},
        {"abCD efgh-JK-LM", "ABCD-EFGH-JKLM"},
        {"2345-6789-WXYZ", "2345-6789-WXYZ"},
        {"ABCD-EFGH-JKL", std::nullopt},     // one short
        {"ABCD-EFGH-JKLMN", std::nullopt},   // one too many
        {"ABCD-EFGH-JKL0", std::nullopt},    // 0, 1, I and O are not in the alphabet
        {"ABCD-EFGH-JKLI", std::nullopt},
        {"ABCD_EFGH_JKLM", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(TransferCodeInput::normalize(c.typed), c.code) << c.typed;
}

TEST(TransferCodeInput, TheFieldKeepsCodeCharactersInUpperCaseAndReportsTheRest) {
    const struct {
        const char* typed;
        const char* kept;
        bool refused;
    } cases[] = {
        {"abcd-efgh", "ABCD-EFGH", false},
        {"ab cd", "AB-CD", false},
        {"AB!C0D", "ABCD", true},
        {"喵AB", "AB", true},
        {"10IO", "", true},
    };
    for (const auto& c : cases) {
        // A space becomes a dash and does not count as refused, so "ab cd" gives "AB-CD". "AB!C0D"
        // loses the "!" and the 0 and is reported, and 喵 goes as a whole, leaving none of its
        // bytes behind.
        const auto filtered = TransferCodeInput::filter(c.typed);
        EXPECT_EQ(filtered.text, c.kept) << c.typed;
        EXPECT_EQ(filtered.refused, c.refused) << c.typed;
    }
}

}  // namespace
