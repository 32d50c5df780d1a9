/*
 * Keeps integer and text preferences in a map that mirrors one JSON file. Construction reads the
 * file and then computes how large the map would be when written. Setters and deletions change the
 * map, adjust that running size and mark the store dirty, so a change that would outgrow the file
 * limit is refused before it is stored. Saving turns the whole map into JSON, checks the real size
 * again and replaces the file. A file that cannot be used is moved away on loading, or else blocks
 * saving for the life of the object.
 */
#include "Platform/Preferences.hpp"

#include "Platform/AtomicFile.hpp"
#include "Platform/Log.hpp"

#include <nlohmann/json.hpp>

#include <limits>

namespace Vellum::Platform {

namespace {

// What one entry takes in the file as Save() writes it: two blanks, "key": value, ",\n".
std::size_t entryBytes(const std::string& key, const std::variant<std::int32_t, std::string>& value) {
    // Invalid UTF-8 makes a default dump() throw, so it is replaced here just as Save() does. The
    // replacement character can be longer than the bytes it stands for, so the count must come
    // from the same setting.
    constexpr auto replace = nlohmann::json::error_handler_t::replace;
    const std::size_t valueBytes = std::visit(
        [](const auto& v) { return nlohmann::json(v).dump(-1, ' ', false, replace).size(); }, value);
    // The key "a" with the value 5 counts 2 + 3 + 2 + 1 + 2 = 10 bytes. The quotes and any escapes
    // are included because the dumped form is measured, not the raw text.
    return 2 + nlohmann::json(key).dump(-1, ' ', false, replace).size() + 2 + valueBytes + 2;
}

}  // namespace

// load() fills the map directly without touching the running size, so recount() must come after
// it.
Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    load();
    recount();
}

// The starting 2 makes the sum exact: a filled file has four bytes of braces and line breaks
// around its entries, and its last entry lacks the two bytes of ",\n" counted for it. With "a": 5
// alone that is 2 + 10 = 12 bytes, and an empty store is "{}".
void Preferences::recount() {
    fileBytes_ = 2;
    for (const auto& [key, value] : values_) fileBytes_ += entryBytes(key, value);
}

// The checks all come before the first change, so a refusal leaves the map, the size and the dirty
// flag as they were. Storing a value equal to the present one still marks the store dirty.
bool Preferences::set(const std::string& key, Value value) {
    const auto refuse = [&](const std::string& why) {
        // The key is cut to 64 bytes because it may itself be refused for its length.
        Log::error("The preference \"" + key.substr(0, 64) + "\" was not set: " + why + "; the others are kept");
        return false;
    };
    if (key.empty() || key.size() > kMaxKeyBytes) {
        return refuse("its key must take 1 to " + std::to_string(kMaxKeyBytes) + " bytes");
    }
    // This bound is on the raw bytes; quotes and escapes count only towards the file size below.
    if (const auto* text = std::get_if<std::string>(&value); text && text->size() > kMaxTextBytes) {
        return refuse("its text takes " + std::to_string(text->size()) + " bytes, more than the " +
                      std::to_string(kMaxTextBytes) + " a preference may hold");
    }
    const auto existing = values_.find(key);
    const std::size_t before = existing == values_.end() ? 0 : entryBytes(key, existing->second);
    // An existing entry is already part of fileBytes_, so the unsigned subtraction cannot wrap.
    // Replacing a 10-byte entry by a 14-byte one in a 100-byte store gives 104.
    const std::size_t after = fileBytes_ - before + entryBytes(key, value);
    if (after > kMaxFileBytes) {
        return refuse("the preferences would take " + std::to_string(after) + " bytes, more than the " +
                      std::to_string(kMaxFileBytes) + " a preference file may hold");
    }
    values_[key] = std::move(value);
    fileBytes_ = after;
    dirty_ = true;
    return true;
}

void Preferences::load() {
    const FileRead read = readFileUpTo(file_, kMaxFileBytes);
    // A file that does not exist is a normal empty store: nothing is logged and nothing is marked
    // dirty.
    if (read.missing()) return;
    if (!read.content) {
        setAside("cannot be read (" + read.error + ")");
        return;
    }
    try {
        auto json = nlohmann::json::parse(*read.content);
        if (!json.is_object()) throw std::runtime_error("the top level is not an object");
        for (auto& [key, value] : json.items()) {
            // This is also true for unsigned numbers, but not for 1.0, which is parsed as a
            // floating-point number and rejected further down.
            if (value.is_number_integer()) {
                // Read as a signed number, 18446744073709551615 would be -1.
                const bool tooLarge = value.is_number_unsigned() &&
                                      value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
                auto n = value.get<std::int64_t>();
                if (tooLarge || n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
                    throw std::runtime_error("the value of \"" + key + "\" is out of range");
                }
                values_[key] = static_cast<std::int32_t>(n);
            } else if (value.is_string()) {
                values_[key] = value.get<std::string>();
            } else {
                throw std::runtime_error("the value of \"" + key + "\" is neither an integer nor a text");
            }
        }
    } catch (const std::exception& e) {
        // One bad entry rejects the whole file, since the range and type errors thrown above end
        // up here together with parse errors.
        setAside(std::string("is damaged (") + e.what() + ")");
    }
}

// The store starts empty; the file's bytes stay on disk, under a new name so the next save
// can write a fresh file, or where they are (and never saved over) if they cannot be moved.
void Preferences::setAside(const std::string& what) {
    // Entries read before the bad one are already in the map and must go too.
    values_.clear();
    std::string error;
    if (auto aside = keepAside(file_, error)) {
        Log::error("The preference file " + file_.string() + " " + what + "; it was kept as " +
                   aside->filename().string() + " and the preferences start empty");
        return;
    }
    leftInPlace_ = true;
    Log::error("The preference file " + file_.string() + " " + what + " and cannot be moved aside (" + error +
               "); it is left as it is, and the preferences start empty and are not saved over it");
}

// A text stored under the key yields the default as well; "12" is not converted to 12.
int Preferences::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* n = std::get_if<std::int32_t>(&it->second)) return *n;
    return defaultValue;
}

bool Preferences::SetInt(const std::string& key, int value) { return set(key, static_cast<std::int32_t>(value)); }

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return defaultValue;
}

bool Preferences::SetString(const std::string& key, const std::string& value) { return set(key, value); }

// Counts a value of either type, so GetInt() can still return its default for a key reported here.
bool Preferences::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void Preferences::DeleteKey(const std::string& key) {
    const auto found = values_.find(key);
    if (found == values_.end()) return;
    // The size is taken off before the erase, which would leave `found` pointing at a destroyed
    // entry.
    fileBytes_ -= entryBytes(key, found->second);
    values_.erase(found);
    dirty_ = true;
}

void Preferences::DeleteAll() {
    values_.clear();
    fileBytes_ = 2;
    dirty_ = true;
}

// With no changes this succeeds without touching the disk, even when the file was left in place.
// On failure dirty_ stays set, so a later call tries again.
bool Preferences::Save() {
    if (!dirty_) return true;
    if (leftInPlace_) return false;  // said when the file was read
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (auto* n = std::get_if<std::int32_t>(&value)) {
            json[key] = *n;
        } else {
            json[key] = std::get<std::string>(value);
        }
    }
    std::string error;
    // A text that is not valid UTF-8 (a name cut inside a character) must not make the save throw.
    const auto text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    // load() does not measure a file in the layout written here, so a compact file within the
    // limit can grow past it once indented.
    if (text.size() > kMaxFileBytes) {
        // The next start could not read it back: keep the last file that fits.
        Log::error("Cannot save the preferences to " + file_.string() + ": they take " + std::to_string(text.size()) +
                   " bytes, more than the " + std::to_string(kMaxFileBytes) + " a preference file may hold");
        return false;
    }
    if (!writeFileAtomically(file_, text, error)) {
        Log::error("Cannot save the preferences to " + file_.string() + ": " + error);
        return false;
    }
    dirty_ = false;
    ++writes_;
    return true;
}

}  // namespace Vellum::Platform
