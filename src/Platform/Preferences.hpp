#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace Vellum::Platform {

// The local key-value preference store: integers and texts by key, kept in one
// JSON file in the data directory. Changes live in memory until Save(), which
// replaces the file atomically (a crash never leaves a torn file). A file that is
// damaged, cannot be read or is larger than kMaxFileBytes is set aside with an error
// line and the store starts empty; one that cannot even be moved is left where it is
// and never saved over. The engine saves on its own soon after a change, when the
// app is paused and on quit.
class Preferences {
public:
    // Far above what the game keeps (texts and counters by key), far below what could
    // exhaust memory.
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
    // The most a key and a text value may take: one value never crowds out the others.
    static constexpr std::size_t kMaxKeyBytes = 256;
    static constexpr std::size_t kMaxTextBytes = 64u * 1024;

    explicit Preferences(std::filesystem::path file);
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    // A key or a text past its bound, or a change that would make the file larger than
    // kMaxFileBytes, is refused here with an error line (false); the store keeps what it had,
    // and saves the rest as usual.
    bool SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the store to disk; returns false (and logs) if it could not.
    bool Save();
    // Changes made since the last save.
    bool hasUnsavedChanges() const { return dirty_; }
    // How many times the file was written (tests, diagnostics).
    int writeCount() const { return writes_; }

    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<std::int32_t, std::string>;
    void load();
    void setAside(const std::string& what);
    bool set(const std::string& key, Value value);
    void recount();

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    std::size_t fileBytes_ = 2;  // what Save() would write: "{}" for an empty store
    bool dirty_ = false;
    bool leftInPlace_ = false;  // an unusable file that could not be moved aside
    int writes_ = 0;
};

}  // namespace Vellum::Platform
