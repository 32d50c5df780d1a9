#pragma once

#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/EconomyInventory.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

// Reading the server's answers: a field that is missing or of the wrong type fails the call
// (Unavailable, "the server's answer is malformed: ...") instead of being taken as empty.
namespace Vellum::Platform::Remote::Answers {

const nlohmann::json& field(const nlohmann::json& object, const char* name);
const nlohmann::json& array(const nlohmann::json& object, const char* name);
const nlohmann::json& object(const nlohmann::json& object, const char* name);
std::string text(const nlohmann::json& object, const char* name);
std::int64_t integer(const nlohmann::json& object, const char* name);
bool boolean(const nlohmann::json& object, const char* name);

PlayerBalance balance(const nlohmann::json& entry);
// An item and its version.
InventoryItem item(const nlohmann::json& entry, std::int64_t& version);
TextMap textMap(const nlohmann::json& value, const char* what);

}  // namespace Vellum::Platform::Remote::Answers
