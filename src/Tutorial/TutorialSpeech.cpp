/*
 * Translates the pattern before filling in its numbers, so a translation may move the slots:
 * "{0}/{1}" with 2 and 5 becomes "2/5".
 */
#include "Tutorial/TutorialSpeech.hpp"

#include "Framework/Localization.hpp"

namespace Vellum::GameFlowSystem {

std::string countedSpeech(const std::string& pattern, std::int32_t done, std::int32_t asked) {
    std::string text = LocalizeUtility::Translate(pattern);
    auto put = [&text](const char* slot, std::int32_t value) {
        auto at = text.find(slot);
        // Replaces the slot's three characters, first occurrence only.
        if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
    };
    put("{0}", done);
    put("{1}", asked);
    return text;
}

}  // namespace Vellum::GameFlowSystem
