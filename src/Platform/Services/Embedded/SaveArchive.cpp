/*
 * Turns a player's progress into a sealed JSON text and back, and finds the newest save file in a
 * directory. encodeSave builds the payload, hashes its compact form and adds the hash as the seal.
 * decodeSave first checks size, format, version and seal, then passes each section to its own
 * decoder, which fills one shared SaveContents. A broken rule ends decoding with a ServiceFailure,
 * so the caller never receives a half-filled result.
 */
#include "Platform/Services/Embedded/SaveArchive.hpp"

#include "Platform/Services/Embedded/PrivateFiles.hpp"

#include "Platform/FileStore.hpp"
#include "Platform/Preferences.hpp"
#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/Embedded/Backend.hpp"
#include "Platform/Services/Embedded/Sha256.hpp"
#include "Platform/Services/Embedded/TextMapJson.hpp"

#include <nlohmann/json.hpp>

#include <charconv>

#include <algorithm>
#include <cctype>
#include <limits>
#include <set>

namespace Vellum::Platform::Embedded {

namespace {

using Json = nlohmann::json;

constexpr const char* kFormat = "vellum-save";
constexpr int kVersion = 1;
// Part of the seal text itself: decodeSave compares prefix and digest together as one string.
constexpr const char* kSealPrefix = "sha256:";
constexpr std::size_t kMaxItemIdLength = 64;
constexpr std::size_t kMaxInstanceDataBytes = 16 * 1024;
// The limits on items, files and preferences are compared with a section's size before its entries
// are walked.
constexpr std::size_t kMaxItems = 100000;
constexpr std::size_t kMaxFiles = 1000;
constexpr std::size_t kMaxPreferences = 10000;

// Callers pass the rest of a sentence that starts with "the save file". Because it never returns,
// code after a failed check may rely on the condition, as member() does when it dereferences
// `found`.
[[noreturn]] void refuse(const std::string& why) {
    throw ServiceFailure(ServiceErrorCode::InvalidArgument, "the save file " + why);
}

bool plainId(std::string_view id, std::size_t maxLength) {
    // The unsigned char parameter matters: isalnum is undefined for negative values, which bytes
    // above 127 can be in a plain char.
    return !id.empty() && id.size() <= maxLength && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '-' || c == '_';
    });
}

bool lowerHex(std::string_view text, std::size_t length) {
    return text.size() == length && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool known(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The seal covers the canonical text of everything else (keys sorted, no spaces).
std::string sealOf(const Json& payload) { return kSealPrefix + sha256Hex(payload.dump()); }

// Returns a reference into `object`, which must outlive it. `what` is the wording for the error
// message, while `key` is the name looked up.
const Json& member(const Json& object, const char* key, Json::value_t type, const char* what) {
    auto found = object.find(key);
    if (found == object.end()) refuse(std::string("has no ") + what);
    // The parser stores non-negative whole numbers as unsigned, a separate type, so comparing
    // types alone would refuse 5. is_number_integer accepts both kinds and still refuses 5.0.
    const bool matches = type == Json::value_t::number_integer ? found->is_number_integer() : found->type() == type;
    if (!matches) refuse(std::string("has a malformed ") + what);
    return *found;
}

// Refuses only surplus entries; a missing one is reported when member() asks for it.
void onlyMembers(const Json& object, std::initializer_list<const char*> allowed, const char* where) {
    for (const auto& entry : object.items()) {
        const auto& key = entry.key();
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* name) { return key == name; })) {
            refuse(std::string("holds an unknown entry \"") + key + "\" in " + where);
        }
    }
}

// Values above the signed 64-bit maximum would wrap in the conversion, so they become -1.
// decodeBalances then refuses them as negative, and decodePreferences recognises a negative result
// from an unsigned value.
std::int64_t integerOf(const Json& value) {
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
        return -1;
    }
    return value.get<std::int64_t>();
}

Json::object_t textMap(const TextMap& map) {
    Json::object_t object;
    for (const auto& [key, value] : map) object[key] = value;
    return object;
}

void decodeBalances(const Json& balances, const SaveRules& rules, SaveContents& save) {
    for (const auto& [currency, value] : balances.items()) {
        if (!known(rules.currencyIds, currency)) refuse("names an unknown currency \"" + currency + "\"");
        if (!value.is_number_integer()) refuse("has a balance of " + currency + " that is not a whole number");
        const std::int64_t amount = integerOf(value);
        if (amount < 0 || amount > rules.maxBalance) refuse("has a balance of " + currency + " out of range");
        save.balances[currency] = amount;
    }
}

// A whole number written as text (what the game keeps in item data: counts, levels, points)
// must fit the game's numbers; any other text is the game's to read.
bool fitsItemNumbers(const std::string& text, const SaveRules& rules) {
    const std::size_t digitsFrom = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == digitsFrom || text.find_first_not_of("0123456789", digitsFrom) != std::string::npos) return true;
    std::int64_t number = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Digits too long even for 64 bits make from_chars report an error, which counts as not
    // fitting. The lower bound reaches one further than the upper, as in two's complement.
    return problem == std::errc() && number >= -rules.maxItemNumber - 1 && number <= rules.maxItemNumber;
}

// Items are appended in array order, which is the order SaveContents promises. Each one is checked
// completely before it is added.
void decodeInventory(const Json& inventory, const SaveRules& rules, SaveContents& save) {
    if (inventory.size() > kMaxItems) refuse("holds more items than a player can have");
    std::set<std::string> seen;
    for (const auto& entry : inventory) {
        if (!entry.is_object()) refuse("has an item that is not an object");
        onlyMembers(entry, {"playerItemId", "definitionId", "instanceData"}, "an item");
        InventoryItem item;
        item.playerItemId = member(entry, "playerItemId", Json::value_t::string, "item id").get<std::string>();
        item.definitionId = member(entry, "definitionId", Json::value_t::string, "item definition").get<std::string>();
        if (!plainId(item.playerItemId, kMaxItemIdLength)) refuse("has a malformed item id");
        // Ids must be unique within a save, matching the UNIQUE (player_id, player_item_id) rule
        // of the inventory table.
        if (!seen.insert(item.playerItemId).second) refuse("holds the item " + item.playerItemId + " twice");
        if (!known(rules.inventoryDefinitionIds, item.definitionId)) {
            refuse("names an unknown inventory definition \"" + item.definitionId + "\"");
        }
        for (const auto& [key, value] : member(entry, "instanceData", Json::value_t::object, "item data").items()) {
            if (!value.is_string()) refuse("has item data of " + item.playerItemId + " that is not text");
            const auto& text = value.get_ref<const std::string&>();
            if (!fitsItemNumbers(text, rules)) {
                // Only the first 40 bytes are quoted, which keeps an overlong value from filling
                // the message.
                refuse("has item data of " + item.playerItemId + " whose \"" + key + "\" (" + text.substr(0, 40) +
                       ") is more than the game can hold");
            }
            item.instanceData[key] = text;
        }
        // The limit applies to the JSON text of the whole map, so keys, quotes and escapes count
        // as well as the values.
        if (textMapToJson(item.instanceData).size() > kMaxInstanceDataBytes) {
            refuse("has item data of " + item.playerItemId + " larger than 16 KiB");
        }
        save.inventory.push_back(std::move(item));
    }
}

void decodeCloud(const Json& cloud, SaveContents& save) {
    if (cloud.size() > CloudSaveLimits::maxKeysPerPlayer) refuse("holds more cloud keys than a player can have");
    for (const auto& [key, value] : cloud.items()) {
        if (!plainId(key, CloudSaveLimits::maxKeyLength)) refuse("has a malformed cloud key");
        // A cloud value is an object with exactly one member, {"text": ...} or {"map": ...}. The
        // size check rules out one that carries both, or anything extra.
        if (!value.is_object() || value.size() != 1) refuse("has a malformed cloud value of \"" + key + "\"");
        StoredCloudValue stored;
        if (auto text = value.find("text"); text != value.end() && text->is_string()) {
            stored.stored = text->get<std::string>();
        } else if (auto map = value.find("map"); map != value.end() && map->is_object()) {
            TextMap entries;
            for (const auto& [name, entry] : map->items()) {
                if (!entry.is_string()) refuse("has a cloud map \"" + key + "\" with a value that is not text");
                entries[name] = entry.get<std::string>();
            }
            stored.isMap = true;
            // The map goes back to the JSON text form that StoredCloudValue keeps, the reverse of
            // what encodeSave does with textMapFromJson.
            stored.stored = textMapToJson(entries);
        } else {
            refuse("has a malformed cloud value of \"" + key + "\"");
        }
        // Measured after the conversion, so texts and maps are held to the same limit in the form
        // they are stored in.
        if (stored.stored.size() > CloudSaveLimits::maxValueBytes) {
            refuse("has a cloud value of \"" + key + "\" larger than 64 KiB");
        }
        save.cloud[key] = std::move(stored);
    }
}

// The JSON type decides the kind: 5 becomes a 32-bit number and "5" stays a text. Booleans,
// fractions, nested values and numbers such as 3000000000 are refused.
void decodePreferences(const Json& preferences, SaveContents& save) {
    if (preferences.size() > kMaxPreferences) refuse("holds too many preferences");
    for (const auto& [key, value] : preferences.items()) {
        if (value.is_string()) {
            save.preferences[key] = value.get<std::string>();
            continue;
        }
        if (!value.is_number_integer()) refuse("has a preference \"" + key + "\" that is neither a number nor a text");
        const std::int64_t number = integerOf(value);
        if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max() ||
            (value.is_number_unsigned() && number < 0)) {
            refuse("has a preference \"" + key + "\" out of range");
        }
        save.preferences[key] = static_cast<std::int32_t>(number);
    }
}

void decodeFiles(const Json& files, SaveContents& save) {
    if (files.size() > kMaxFiles) refuse("holds too many files");
    for (const auto& [name, content] : files.items()) {
        // A name that could leave the data directory or replace the backend's own files.
        if (!FileStore::isSafeFileName(name) || !isWholeFileSaveName(name)) refuse("names a file it may not write");
        if (!content.is_string()) refuse("has a file \"" + name + "\" that is not text");
        // Never written larger than the game would read it back.
        if (content.get_ref<const std::string&>().size() > FileStore::kMaxFileBytes) {
            refuse("has a file \"" + name + "\" larger than a saved file may be");
        }
        save.files[name] = content.get<std::string>();
    }
}

}  // namespace

bool isWholeFileSaveName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    // These are compared as prefixes, so "services" also covers any longer name that starts with
    // it. "vellum." includes the dot, so "vellum.log" is reserved but "vellumite" is not.
    for (std::string_view backendOwn : {"services", "session", "vellum.", "preferences.json", "remote_config.json"}) {
        if (name.substr(0, backendOwn.size()) == backendOwn) return false;
    }
    // These marks count anywhere in the name, because more text may follow them:
    // writePrivateFile's temporaries end in ".tmp." and a random suffix.
    for (std::string_view asideMark : {".tmp", ".damaged", ".unknown"}) {
        if (name.find(asideMark) != std::string_view::npos) return false;
    }
    return true;
}

std::string encodeSave(const SaveContents& save) {
    Json payload = Json::object();
    payload["format"] = kFormat;
    payload["version"] = kVersion;
    payload["exportedAt"] = save.exportedAt;
    payload["player"] = {{"playerId", save.playerId}, {"createdAt", save.createdAt}};
    // Each section starts as an explicit empty object or array. Without that, a player with no
    // balances would yield a save lacking the entry, which decodeSave refuses.
    payload["balances"] = Json::object();
    for (const auto& [currency, amount] : save.balances) payload["balances"][currency] = amount;
    payload["inventory"] = Json::array();
    for (const auto& item : save.inventory) {
        payload["inventory"].push_back({{"playerItemId", item.playerItemId},
                                        {"definitionId", item.definitionId},
                                        {"instanceData", textMap(item.instanceData)}});
    }
    payload["cloud"] = Json::object();
    for (const auto& [key, value] : save.cloud) {
        if (!value.isMap) {
            payload["cloud"][key] = {{"text", value.stored}};
            continue;
        }
        auto map = textMapFromJson(value.stored);
        // A map that no longer parses stops the export, so a save is not written without part of
        // the cloud data. The code is Internal because the fault lies in the store, not in what
        // the caller passed.
        if (!map) throw ServiceFailure(ServiceErrorCode::Internal, "the stored cloud map \"" + key + "\" is damaged");
        payload["cloud"][key] = {{"map", textMap(*map)}};
    }
    payload["preferences"] = Json::object();
    for (const auto& [name, value] : save.preferences) {
        const auto& key = name;  // a plain reference: lambdas capture it on every compiler
        // Each value keeps its own JSON type, which is what decodePreferences uses to tell numbers
        // from texts.
        std::visit([&](const auto& v) { payload["preferences"][key] = v; }, value);
    }
    payload["files"] = Json::object();
    for (const auto& [name, content] : save.files) payload["files"][name] = content;
    // The library's dump throws on text that is not UTF-8, so both the hashing and the final
    // output sit inside this block.
    try {
        // The seal goes into a copy, since the hash must cover a payload that does not contain it.
        Json sealed = payload;
        sealed["seal"] = sealOf(payload);
        // The output is indented with tabs although the seal covers the compact form. decodeSave
        // parses and dumps again before hashing, so whitespace has no effect on the seal.
        return sealed.dump(1, '\t') + "\n";
    } catch (const Json::exception& e) {
        throw ServiceFailure(ServiceErrorCode::InvalidArgument,
                             std::string("the save holds text that is not UTF-8 and cannot be written: ") + e.what());
    }
}

SaveContents decodeSave(std::string_view text, const SaveRules& rules) {
    // Checked before parsing, so an oversized text is not expanded into a JSON tree first.
    if (text.size() > kMaxSaveFileBytes) refuse("is larger than any save (128 MiB)");
    // With exceptions turned off, a syntax error gives a discarded value, which the next line
    // turns into the usual refusal.
    Json sealed = Json::parse(text, nullptr, false);
    if (sealed.is_discarded()) refuse("is not a Vellum save: it is not JSON, or it is cut short");
    if (!sealed.is_object()) refuse("is not a Vellum save");
    // Format and version come before the seal, so a foreign file or one of another version is
    // named as such rather than reported as damaged.
    auto format = sealed.find("format");
    if (format == sealed.end() || *format != kFormat) refuse("is not a Vellum save");
    auto version = sealed.find("version");
    if (version == sealed.end() || !version->is_number_integer()) refuse("has no version");
    if (*version != kVersion) refuse("was made by a newer version of the game");
    auto seal = sealed.find("seal");
    if (seal == sealed.end() || !seal->is_string()) refuse("has no seal");
    const std::string expected = seal->get<std::string>();
    // Removing the seal restores the object that encodeSave hashed. Objects keep their keys
    // sorted, so the order of entries in the file does not matter either.
    Json payload = sealed;
    payload.erase("seal");
    if (sealOf(payload) != expected) refuse("is damaged: its content does not match its seal");

    // Runs on the payload, where the seal is already gone; on `sealed` it would refuse the seal as
    // an unknown entry.
    onlyMembers(payload, {"format", "version", "exportedAt", "player", "balances", "inventory", "cloud", "preferences",
                          "files"},
                "the save");
    SaveContents save;
    save.exportedAt = integerOf(member(payload, "exportedAt", Json::value_t::number_integer, "export time"));
    const Json& player = member(payload, "player", Json::value_t::object, "player");
    onlyMembers(player, {"playerId", "createdAt"}, "the player");
    save.playerId = member(player, "playerId", Json::value_t::string, "player id").get<std::string>();
    // The id must be 32 lowercase hex digits, the length randomHex gives for 16 bytes.
    if (!lowerHex(save.playerId, 32)) refuse("has a malformed player id");
    save.createdAt = integerOf(member(player, "createdAt", Json::value_t::number_integer, "player's creation time"));
    // Only balances and inventory need the rules, which name the known currencies and definitions
    // and set the largest numbers. The other sections are checked against fixed limits.
    decodeBalances(member(payload, "balances", Json::value_t::object, "balances"), rules, save);
    decodeInventory(member(payload, "inventory", Json::value_t::array, "inventory"), rules, save);
    decodeCloud(member(payload, "cloud", Json::value_t::object, "cloud store"), save);
    decodePreferences(member(payload, "preferences", Json::value_t::object, "preferences"), save);
    decodeFiles(member(payload, "files", Json::value_t::object, "files"), save);
    return save;
}

}  // namespace Vellum::Platform::Embedded

namespace Vellum::Platform {

// Returns nothing when the directory is missing, cannot be opened or holds no matching file. If
// the listing breaks off later, the newest file found so far is still returned.
std::optional<std::filesystem::path> newestSaveFile(const std::filesystem::path& directory) {
    if (Embedded::symbolicLinkError(directory)) return std::nullopt;  // never read through a link
    std::error_code ec;
    std::optional<std::filesystem::path> newest;
    std::filesystem::file_time_type newestTime{};
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool saveName = name.rfind(kSaveFilePrefix, 0) == 0 && name.size() > std::string(kSaveFileExtension).size() &&
                              name.compare(name.size() - 5, 5, kSaveFileExtension) == 0;
        // Kept apart from `ec`, which ends the loop: a single file that cannot be examined is
        // skipped and the search goes on.
        std::error_code fileError;
        if (!saveName || !it->is_regular_file(fileError)) continue;
        const auto time = it->last_write_time(fileError);
        if (fileError) continue;
        // Equal times are settled by the greater path, so the result does not depend on listing
        // order: of "a" and "b" written at the same time, "b" wins.
        if (!newest || time > newestTime || (time == newestTime && it->path() > *newest)) {
            newest = it->path();
            newestTime = time;
        }
    }
    return newest;
}

}  // namespace Vellum::Platform
