/*
 * Turns the summon table's JSON text into one month's cost, currency and reward list.
 * parseGachaMonth walks the "data" array, takes the first entry that appliesTo accepts, and builds
 * each reward by passing what textOf finds through rewardTypeOf or wholeNumber. A malformed reward
 * or a baseCost that is not an integer throws, but just for the chosen month, as the other
 * entries' rewards are not read.
 */
#include "Summon/GachaTable.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <stdexcept>

namespace Vellum::Summon {

namespace {

using nlohmann::json;

// The table writes every reward value as text; a number written bare is read as its text.
std::string textOf(const json& entry, const char* key) {
    auto found = entry.find(key);
    if (found == entry.end()) throw std::runtime_error(std::string("a reward has no \"") + key + "\"");
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number_integer()) return std::to_string(found->get<long long>());
    throw std::runtime_error(std::string("a reward's \"") + key + "\" is neither text nor a whole number");
}

// The whole text must be digits with an optional minus: "10" gives 10, while "10%" stops
// from_chars before the end and throws. Empty text and values beyond 32 bits throw too.
std::int32_t wholeNumber(const std::string& text, const char* key) {
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        throw std::runtime_error(std::string("a reward's \"") + key + "\" is not a whole number: \"" + text + "\"");
    }
    return value;
}

// Text other than "cat" and "balance" counts as an item, without an error.
RewardType rewardTypeOf(const std::string& text) {
    if (text == "cat") return RewardType::cat;
    if (text == "balance") return RewardType::balance;
    return RewardType::item;
}

// An entry without an availableMonths array belongs to no month, and elements that are not
// integers are passed over.
bool appliesTo(const json& entry, int month) {
    auto months = entry.find("availableMonths");
    if (months == entry.end() || !months->is_array()) return false;
    for (const auto& m : *months) {
        if (m.is_number_integer() && m.get<int>() == month) return true;
    }
    return false;
}

}  // namespace

std::optional<GachaMonth> parseGachaMonth(const std::string& text, int month) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // turns into the promised runtime_error.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) throw std::runtime_error("the summon table is not valid JSON");
    if (!root.is_object() || !root.contains("data") || !root["data"].is_array()) {
        throw std::runtime_error("the summon table has no array \"data\"");
    }
    for (const auto& entry : root["data"]) {
        if (!entry.is_object() || !appliesTo(entry, month)) continue;
        GachaMonth result;
        const auto cost = entry.find("baseCost");
        if (cost == entry.end() || !cost->is_number_integer()) {
            throw std::runtime_error("the month entry has no whole-number \"baseCost\"");
        }
        const long long baseCost = cost->get<long long>();
        // A cost that does not fit 32 bits, such as 3000000000, becomes -1, the value GachaMonth
        // starts with, instead of wrapping.
        result.baseCost = baseCost > INT32_MAX || baseCost < INT32_MIN ? -1 : static_cast<std::int32_t>(baseCost);
        const auto costType = entry.find("costType");
        const bool gems = costType != entry.end() && costType->is_string() && costType->get<std::string>() == "gem";
        result.costType = gems ? BalanceType::gem : BalanceType::summonTicket;
        const auto rewards = entry.find("availableGachaRewards");
        // A missing reward list is no error: the month comes back with an empty vector, so callers
        // must check before taking entry 0.
        if (rewards != entry.end() && rewards->is_array()) {
            for (const auto& reward : *rewards) {
                if (!reward.is_object()) throw std::runtime_error("a reward is not an object");
                GachaModel model;
                model.type = rewardTypeOf(textOf(reward, "type"));
                model.id = textOf(reward, "id");
                model.counts = wholeNumber(textOf(reward, "count"), "count");
                model.probability = wholeNumber(textOf(reward, "probability"), "probability");
                result.rewards.push_back(std::move(model));
            }
        }
        return result;
    }
    return std::nullopt;
}

}  // namespace Vellum::Summon
