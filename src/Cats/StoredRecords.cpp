/*
 * Turns the text fields of an inventory record into typed values, stopping at the first damaged
 * field and describing it in the error text. On success the error text is left untouched, so
 * callers must judge by the returned optional.
 */
#include "Cats/StoredRecords.hpp"

#include "Cats/InventoryText.hpp"

#include <vector>

namespace Vellum {

using Platform::TextMap;

std::optional<StoredProgress> readStoredProgress(const TextMap& data, std::string& error) {
    StoredProgress progress;
    // Each row ties a record key to the member it fills. A missing required key rejects the whole
    // record; a missing optional one keeps the struct's default, such as 100 for
    // levelUpgradeRequiredAmount.
    struct Field {
        const char* key;
        std::int32_t StoredProgress::*member;
        bool required;
    };
    static constexpr Field kFields[] = {
        {"friendshipLevel", &StoredProgress::friendshipLevel, true},
        {"friendshipPoints", &StoredProgress::friendshipPoints, false},
        {"experimentPoints", &StoredProgress::experimentPoints, false},
        {"level", &StoredProgress::level, true},
        {"levelUpgradeRequiredAmount", &StoredProgress::levelUpgradeRequiredAmount, false},
        {"starLevel", &StoredProgress::starLevel, true},
        {"starFragments", &StoredProgress::starFragments, true},
        {"starUpgradeRequiredAmount", &StoredProgress::starUpgradeRequiredAmount, true},
        {"attackPoints", &StoredProgress::attackPoints, false},
    };
    for (const Field& field : kFields) {
        auto found = data.find(field.key);
        if (found == data.end()) {
            if (field.required) {
                error = std::string("it has no \"") + field.key + "\"";
                return std::nullopt;
            }
            continue;  // the default stands
        }
        // An optional field that is present must still parse: "attackPoints" holding "abc" rejects
        // the record, though leaving it out would not. No range is checked here, so negative
        // numbers pass through.
        auto value = parseDecimalInt32(found->second);
        if (!value) {
            error = std::string("its \"") + field.key + "\" is not a whole number: \"" + found->second + "\"";
            return std::nullopt;
        }
        progress.*field.member = *value;
    }
    auto weapon = data.find("isWeaponEquipped");
    if (weapon == data.end()) {
        error = "it has no \"isWeaponEquipped\"";
        return std::nullopt;
    }
    // Only a missing key is an error here; any text other than "true" in some letter case reads as
    // false.
    progress.isWeaponEquipped = parseTrueText(weapon->second);
    return progress;
}

std::optional<std::int32_t> readStoredGiftCount(const TextMap& data, std::string& error) {
    const auto stored = data.find("count");
    if (stored == data.end()) {
        error = "it has no \"count\"";
        return std::nullopt;
    }
    auto count = parseDecimalInt32(stored->second);
    if (!count) error = "its \"count\" is not a whole number: \"" + stored->second + "\"";
    return count;
}

}  // namespace Vellum
