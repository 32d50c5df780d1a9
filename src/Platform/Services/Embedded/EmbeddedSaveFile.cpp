/*
 * Packs the signed-in player's database rows, preferences and whole-file saves into one save file,
 * and replaces them from such a file. Both calls run on the worker and gather the present state
 * through collectSave inside a transaction. An import decodes the file, writes the current save
 * aside, stages the new files, replaces the rows, writes the journal and commits; only then does
 * finishImport move the files. Up to the commit a failure is undone, after it the import can only
 * go forward. The completion then switches the main thread's state to the imported player.
 */
#include "Platform/Services/Embedded/EmbeddedSaveFile.hpp"

#include "Platform/FileStore.hpp"
#include "Platform/Preferences.hpp"
#include "Platform/Services/Embedded/Backend.hpp"
#include "Platform/Services/Embedded/EmbeddedAuthentication.hpp"
#include "Platform/Services/Embedded/ImportJournal.hpp"
#include "Platform/Services/Embedded/PrivateFiles.hpp"
#include "Platform/Services/Embedded/Sqlite.hpp"
#include "Platform/Services/Embedded/TextMapJson.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <limits>
#include <optional>

namespace Vellum::Platform::Embedded {

namespace {

// No file of the data directory the game reads is larger than a whole-file save may be.
constexpr std::size_t kMaxDataFileBytes = FileStore::kMaxFileBytes;
// The import stages the preferences under this name and the journal parser accepts them by name,
// so this must equal the constant in ImportJournal.cpp.
constexpr const char* kPreferencesFile = "preferences.json";

std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

[[noreturn]] void unavailable(const std::string& why) { throw ServiceFailure(ServiceErrorCode::Unavailable, why); }

// A file of the data directory: its content, or nothing when it is not there.
std::optional<std::string> readDataFile(const std::filesystem::path& file) {
    auto read = readPrivateFile(file, kMaxDataFileBytes);
    if (read.error) unavailable(*read.error);
    return std::move(read.content);
}

// A whole number the preference store can hold; an unsigned one past 64-bit signed is not read as negative.
std::optional<std::int32_t> int32Of(const nlohmann::json& value) {
    // The JSON parser stores non-negative integers as unsigned, so 5 is handled here and -5
    // further down. 2147483647 passes, 2147483648 gives nullopt.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
        return static_cast<std::int32_t>(number);
    }
    // 3.0 is a floating-point value and true a boolean, so both give nullopt.
    if (!value.is_number_integer()) return std::nullopt;
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(number);
}

// A missing file gives an empty map, but a file with one value that is neither a string nor a
// 32-bit integer is refused whole, so no preference drops out of a save unnoticed.
std::map<std::string, PreferenceValue> readPreferences(const std::filesystem::path& file) {
    std::map<std::string, PreferenceValue> preferences;
    auto text = readDataFile(file);
    if (!text) return preferences;
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line tests.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) unavailable("the preference file " + file.string() + " is damaged");
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            preferences[key] = value.get<std::string>();
        } else if (const auto number = int32Of(value)) {
            preferences[key] = *number;
        } else {
            unavailable("the preference file " + file.string() + " is damaged (\"" + key + "\")");
        }
    }
    return preferences;
}

// The preference file as the preference store writes it.
std::string preferencesText(const std::map<std::string, PreferenceValue>& preferences) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [name, value] : preferences) {
        const auto& key = name;  // a plain reference: lambdas capture it on every compiler
        std::visit([&](const auto& v) { json[key] = v; }, value);
    }
    // Invalid UTF-8 in a string would make dump throw; the replace handler writes U+FFFD in its
    // place.
    return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The whole-file saves of the data directory, by name (symbolic links are not followed).
std::map<std::string, std::string> readWholeFileSaves(const std::filesystem::path& dataDirectory) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    // A failed open or increment sets ec and ends the loop, and the error is raised after it, so a
    // partly listed directory does not pass for a complete one.
    for (std::filesystem::directory_iterator it(dataDirectory, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code statusError;
        // is_regular_file follows links, so a link to a regular file is only caught by the
        // is_symlink test.
        if (!isWholeFileSaveName(name) || !it->is_regular_file(statusError) || it->is_symlink(statusError)) continue;
        // A file that vanished since it was listed has no content and is left out.
        if (auto content = readDataFile(it->path())) files[name] = std::move(*content);
    }
    if (ec) unavailable("cannot list " + dataDirectory.string() + ": " + ec.message());
    return files;
}

// What the database holds for the player (empty balances, items and keys when none).
// False when the database knows no such player.
bool readPlayer(SqliteConnection& db, const std::string& playerId, SaveContents& save) {
    auto player = db.cached("SELECT created_at FROM players WHERE player_id = ?1");
    player->bind(1, playerId);
    if (!player->step()) return false;
    save.playerId = playerId;
    save.createdAt = player->columnInt(0);

    auto balances = db.cached("SELECT currency_id, balance FROM balances WHERE player_id = ?1 ORDER BY currency_id");
    balances->bind(1, playerId);
    while (balances->step()) save.balances[balances->columnText(0)] = balances->columnInt(1);

    // The seq order carries over into the vector, and replacePlayerRows inserts the items in
    // vector order.
    auto items = db.cached(
        "SELECT player_item_id, definition_id, instance_data FROM inventory WHERE player_id = ?1 ORDER BY seq");
    items->bind(1, playerId);
    while (items->step()) {
        InventoryItem item{items->columnText(0), items->columnText(1), {}};
        auto data = textMapFromJson(items->columnText(2));
        // One damaged item stops the whole read: an export fails rather than write a save with the
        // item missing, and an import stops before it changes a row.
        if (!data) throw ServiceFailure(ServiceErrorCode::Internal, "the stored data of item " + item.playerItemId + " is damaged");
        item.instanceData = std::move(*data);
        save.inventory.push_back(std::move(item));
    }

    auto cloud = db.cached("SELECT key, value_kind, value FROM cloud_data WHERE player_id = ?1 ORDER BY key");
    cloud->bind(1, playerId);
    while (cloud->step()) save.cloud[cloud->columnText(0)] = {cloud->columnText(1) == "map", cloud->columnText(2)};
    return true;
}

// 90061 seconds, for example, give "19700102-010101": one day, one hour, one minute and one second
// after the epoch. UTC keeps the name independent of the device's time zone.
std::string utcStamp(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Writes the save under a name not taken yet: "vellum-save-<time><suffix>.json", then "-2"...
std::filesystem::path writeSaveFile(const std::filesystem::path& directory, const SaveContents& save,
                                    const std::string& suffix) {
    if (auto error = symbolicLinkError(directory)) unavailable(*error);
    if (auto error = ensurePrivateDirectory(directory)) unavailable(*error);
    const std::string text = encodeSave(save);
    const std::string stem = kSaveFilePrefix + utcStamp(save.exportedAt) + suffix;
    std::filesystem::path file;
    // The first try carries no number. Two saves made in the same second with the suffix
    // "-before-import" end in "-before-import.json" and "-before-import-2.json".
    for (int n = 1;; ++n) {
        // Built in steps: g++ 12 warns falsely (-Wrestrict) about the one-expression form in Release.
        std::string name = stem;
        if (n > 1) name.append("-").append(std::to_string(n));
        name += kSaveFileExtension;
        file = directory / name;
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link also counts as a taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) break;
    }
    if (auto error = writePrivateFile(file, text)) unavailable(*error);
    return file;
}

// Both callers hold a transaction, so the rows come from one state of the database. The
// preferences and whole-file saves are read from disk at that moment and are not covered by it.
SaveContents collectSave(SqliteConnection& db, const std::string& playerId, const std::filesystem::path& dataDirectory) {
    SaveContents save;
    if (!readPlayer(db, playerId, save)) {
        throw ServiceFailure(ServiceErrorCode::NotFound, "the signed-in player is not in the database");
    }
    save.exportedAt = nowSeconds();
    save.preferences = readPreferences(dataDirectory / kPreferencesFile);
    save.files = readWholeFileSaves(dataDirectory);
    return save;
}

// Opens no transaction of its own: between the deletes and the last insert the player is
// incomplete, so the caller must hold one. A player already in the database keeps its created_at,
// since the conflict clause updates only the environment.
void replacePlayerRows(SqliteConnection& db, const SaveContents& save, const std::string& environment) {
    db.cached(
          "INSERT INTO players (player_id, environment, created_at) VALUES (?1, ?2, ?3)"
          " ON CONFLICT (player_id) DO UPDATE SET environment = excluded.environment")
        ->bind(1, save.playerId)
        .bind(2, environment)
        .bind(3, save.createdAt)
        .run();
    // The old rows go first, so the result is the save alone and not a merge: a currency the save
    // does not list is gone afterwards. SQL cannot bind a table name as a parameter, hence the
    // concatenation.
    for (const char* table : {"balances", "inventory", "cloud_data"}) {
        // The table name is one of ours, never outside input.
        db.cached(std::string("DELETE FROM ") + table + " WHERE player_id = ?1")->bind(1, save.playerId).run();
    }
    for (const auto& [currency, amount] : save.balances) {
        db.cached("INSERT INTO balances (player_id, currency_id, balance) VALUES (?1, ?2, ?3)")
            ->bind(1, save.playerId)
            .bind(2, currency)
            .bind(3, amount)
            .run();
    }
    for (const auto& item : save.inventory) {
        db.cached("INSERT INTO inventory (player_id, player_item_id, definition_id, instance_data) VALUES (?1, ?2, ?3, ?4)")
            ->bind(1, save.playerId)
            .bind(2, item.playerItemId)
            .bind(3, item.definitionId)
            .bind(4, textMapToJson(item.instanceData))
            .run();
    }
    for (const auto& [key, value] : save.cloud) {
        db.cached("INSERT INTO cloud_data (player_id, key, value_kind, value) VALUES (?1, ?2, ?3, ?4)")
            ->bind(1, save.playerId)
            .bind(2, key)
            .bind(3, value.isMap ? "map" : "text")
            .bind(4, value.stored)
            .run();
    }
}

}  // namespace

ServiceTask<ExportedSave> EmbeddedSaveFile::exportSave(const std::filesystem::path& directory) {
    // A local copy lets [=] capture the path by value; naming the member inside the lambda would
    // capture `this` instead.
    const auto dataDirectory = dataDirectory_;
    return backend_.call<ExportedSave>(
        CallKind::SaveFileExport, "Save file: export", Access::SignedIn,
        [=](WorkerContext& context) {
            auto& db = context.db();
            // One read transaction gives all the queries of collectSave the same snapshot. It ends
            // before the save file is written.
            Transaction transaction(db, Transaction::Mode::Read);
            SaveContents save = collectSave(db, context.playerId(), dataDirectory);
            transaction.commit();
            return ExportedSave{writeSaveFile(directory, save, ""), save.playerId};
        },
        [](const ExportedSave& exported) {
            Log::info("Save file: player " + exported.playerId + " exported to " + exported.file.string());
        });
}

ServiceTask<ImportedSave> EmbeddedSaveFile::importSave(const std::filesystem::path& file,
                                                       const std::filesystem::path& asideDirectory) {
    const auto dataDirectory = dataDirectory_;
    const auto rules = rules_;
    // HubState belongs to the main thread, so the environment is copied before the work goes to
    // the worker; the shared state itself is used only in the completion.
    const std::string environment = backend_.state().environment;
    auto shared = backend_.sharedState();
    const ImportStepHook hook = stepHook_;
    return backend_.call<ImportedSave>(
        CallKind::SaveFileImport, "Save file: import " + file.filename().string(), Access::SignedIn,
        [=](WorkerContext& context) {
            const auto step = [&hook](std::string_view name) {
                if (hook) hook(name);
            };
            if (auto error = symbolicLinkError(file.parent_path())) {
                throw ServiceFailure(ServiceErrorCode::InvalidArgument, *error);
            }
            auto read = readPrivateFile(file, kMaxSaveFileBytes);
            // Tested before read.error, so that a missing file is reported as NotFound and not as
            // InvalidArgument.
            if (read.missing()) throw ServiceFailure(ServiceErrorCode::NotFound, "there is no save file " + file.string());
            if (read.error) throw ServiceFailure(ServiceErrorCode::InvalidArgument, *read.error);
            const SaveContents incoming = decodeSave(*read.content, rules);
            const std::string preferences = preferencesText(incoming.preferences);
            // Measures the text that will be staged, which is formatted anew and can differ in
            // size from what the save file holds.
            if (preferences.size() > Preferences::kMaxFileBytes) {
                throw ServiceFailure(ServiceErrorCode::InvalidArgument, "the save file holds more preferences than fit");
            }

            step("checked");
            auto& db = context.db();
            // An optional, so that reset can end the transaction at a chosen point: before
            // finishImport moves files, and before undoImport deletes them.
            std::optional<Transaction> transaction(std::in_place, db);
            // Nothing stored is lost: the player signed in now, and a different player the
            // file replaces, are each kept as a save file before anything changes.
            const SaveContents current = collectSave(db, context.playerId(), dataDirectory);
            // This file stays even when the import fails later, as undoImport deletes only the
            // staged files and the journal.
            ImportedSave imported{incoming.playerId, writeSaveFile(asideDirectory, current, "-before-import"),
                                  incoming.preferences};
            // If the file's player is the signed-in one, the save above already holds it; if the
            // database does not know that player, readPlayer returns false and there is nothing to
            // keep. Only rows are filled in here, because the preferences and files on disk went
            // into the save of the current player.
            SaveContents replaced;
            if (incoming.playerId != current.playerId && readPlayer(db, incoming.playerId, replaced)) {
                replaced.exportedAt = current.exportedAt;
                writeSaveFile(asideDirectory, replaced, "-replaced");
            }
            step("kept aside");

            // The files under temporary names first, then the journal, then the database;
            // only after its commit do the files and the session token change.
            ImportJournal journal{incoming.playerId, {}, {}, {}};
            try {
                for (const auto& [name, content] : incoming.files) {
                    stageImportFile(dataDirectory, name, content);
                    // Listed only once its staging has succeeded, so the journal names no file
                    // that was not written.
                    journal.moved.push_back(name);
                    step("staged " + name);
                }
                stageImportFile(dataDirectory, kPreferencesFile, preferences);
                journal.moved.push_back(kPreferencesFile);
                step(std::string("staged ") + kPreferencesFile);
                for (const auto& [name, content] : current.files) {
                    // With A and B on disk and B and C in the save, moved holds B, C and the
                    // preference file, and removed holds only A.
                    if (!incoming.files.count(name)) journal.removed.push_back(name);
                }
                replacePlayerRows(db, incoming, environment);
                // The session row belongs to the same transaction as the player's rows. That lets
                // a later start tell from this token whether the commit went through.
                journal.token = issueSession(db, incoming.playerId);
                // Must come before the commit. A kill between the two leaves a journal without its
                // session, and the next start undoes it; in the opposite order the new rows could
                // be stored with nothing on disk to say which staged files still have to move.
                writeImportJournal(dataDirectory, journal);
                step("journal");
                transaction->commit();
            } catch (...) {
                // Drops the open transaction, and the new rows with it, before the staged files
                // go; the original failure is then passed on.
                transaction.reset();
                undoImport(dataDirectory, journal);
                throw;
            }
            transaction.reset();
            step("committed");
            try {
                // The rows are committed by now, so a failure is not undone: the journal stays on
                // disk, and settleDataDirectory repeats the remaining steps.
                finishImport(dataDirectory, journal, hook);
            } catch (const ServiceFailure& failure) {
                throw ServiceFailure(ServiceErrorCode::Unavailable,
                                     "the save was stored, but its files are not all in place (" + failure.error().message +
                                         "); the next start puts them there");
            }
            return imported;
        },
        [shared, file](const ImportedSave& imported) {
            // finishImport has written the token file by the time this runs, which is why the
            // token can be marked as cached.
            shared->playerId = imported.playerId;
            shared->sessionTokenCached = true;
            Log::info("Save file: " + file.string() + " imported; signed in as player " + imported.playerId +
                      "; the save before it was kept as " + imported.keptAside.string());
        });
}

}  // namespace Vellum::Platform::Embedded
