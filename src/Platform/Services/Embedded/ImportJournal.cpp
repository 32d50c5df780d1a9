/*
 * Carries out the file side of a save import so that it can be resumed. stageImportFile and
 * writeImportJournal prepare it before the database commit, finishImport completes it afterwards,
 * and undoImport takes it back. At start-up settleDataDirectory reads a leftover journal, asks the
 * database through committed on which side of the commit the import stopped, and finishes or
 * undoes it. Both ways delete the journal last, so a second interruption leads to the same choice
 * again.
 */
#include "Platform/Services/Embedded/ImportJournal.hpp"

#include "Platform/FileStore.hpp"
#include "Platform/Services/Embedded/PrivateFiles.hpp"
#include "Platform/Services/Embedded/SaveArchive.hpp"
#include "Platform/Services/Embedded/Sha256.hpp"
#include "Platform/Services/Embedded/Sqlite.hpp"
#include "Platform/Services/ServiceCalls.hpp"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vellum::Platform::Embedded {

namespace {

constexpr const char* kTokenFile = "session_token";
constexpr const char* kPreferencesFile = "preferences.json";
constexpr std::size_t kMaxJournalBytes = 1u << 20;

[[noreturn]] void unavailable(const std::string& why) { throw ServiceFailure(ServiceErrorCode::Unavailable, why); }

std::filesystem::path staged(const std::filesystem::path& dataDirectory, const std::string& name) {
    return dataDirectory / (name + kStagedSuffix);
}

// Syncing the directory makes renames and deletions in it survive a power cut, which syncing the
// files alone does not ensure. This is best effort: a directory that cannot be opened is passed
// over.
void syncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void removeFile(const std::filesystem::path& file) {
    // ENOENT counts as success, so a repeated finishImport passes over files that are already
    // gone.
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
        unavailable("cannot remove " + file.string() + ": " + std::strerror(errno));
    }
}

// Only the files an import may write: a journal planted or damaged cannot move anything else.
bool importableName(const std::string& name) {
    return FileStore::isSafeFileName(name) && (name == kPreferencesFile || isWholeFileSaveName(name));
}

// Gives nullopt unless each field is there with the right type; an empty list is accepted, a
// missing one is not. One refused name rejects the whole journal, so it is not applied in part.
std::optional<ImportJournal> parseJournal(const std::string& text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    ImportJournal journal;
    const auto player = json.find("playerId");
    const auto token = json.find("token");
    if (player == json.end() || !player->is_string() || token == json.end() || !token->is_string()) return std::nullopt;
    journal.playerId = player->get<std::string>();
    journal.token = token->get<std::string>();
    for (const auto& [key, list] : {std::pair{"moved", &journal.moved}, std::pair{"removed", &journal.removed}}) {
        const auto names = json.find(key);
        if (names == json.end() || !names->is_array()) return std::nullopt;
        for (const auto& name : *names) {
            if (!name.is_string() || !importableName(name.get<std::string>())) return std::nullopt;
            list->push_back(name.get<std::string>());
        }
    }
    return journal;
}

// Whether the import's transaction committed: the database holds the journal's session.
bool committed(const std::filesystem::path& dataDirectory, const ImportJournal& journal) {
    const auto database = dataDirectory / "services.db";
    struct stat info {};
    // Without a regular database file there is no commit to find. lstat does not follow links, so
    // a link in its place counts as no database.
    if (::lstat(database.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    SqliteConnection db(database);
    auto query = db.prepare("SELECT 1 FROM sessions WHERE token_hash = ?1 AND player_id = ?2");
    // The sessions table is searched by the token's hash, so the journal's plain token is hashed
    // first.
    query.bind(1, sha256Hex(journal.token)).bind(2, journal.playerId);
    return query.step();
}

// A name an interrupted write leaves: "<name>.tmp.XXXXXX" (the services' writer),
// "<name>.tmp<pid>" (the game's writer) or a staged import file.
bool temporaryName(const std::string& name) {
    const auto ends = [&](std::string_view tail) {
        // The name must be longer than the tail: a file called just ".tmp-import" does not match.
        return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (ends(kStagedSuffix)) return true;
    const auto mark = name.rfind(".tmp");
    if (mark == std::string::npos || mark == 0) return false;
    // Skips the four characters of ".tmp". "a.json.tmp.Ab12Cd" leaves ".Ab12Cd", a dot and six
    // characters, and matches; "a.json.tmp4312" leaves only digits and matches; "a.json.tmp"
    // leaves nothing and is kept.
    const std::string rest = name.substr(mark + 4);
    if (rest.size() == 7 && rest[0] == '.') return true;
    return !rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos;
}

void sweepTemporaries(const std::filesystem::path& dir, std::vector<std::string>& lines) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!temporaryName(name)) continue;
        struct stat info {};
        // lstat and unlink act on a link itself, so its target stays. Directories are skipped
        // whatever their name.
        if (::lstat(it->path().c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
        if (::unlink(it->path().c_str()) == 0) {
            lines.push_back("Data directory: removed " + it->path().string() + ", left by an interrupted write");
        }
    }
}

}  // namespace

void stageImportFile(const std::filesystem::path& dataDirectory, const std::string& name, std::string_view content) {
    if (auto error = writePrivateFile(staged(dataDirectory, name), content)) unavailable(*error);
}

// To be called once all the names in moved are staged and before the database commits, since a
// start that finds the journal together with its session goes straight to moving those files.
void writeImportJournal(const std::filesystem::path& dataDirectory, const ImportJournal& journal) {
    const nlohmann::json json{{"playerId", journal.playerId},
                              {"token", journal.token},
                              {"moved", journal.moved},
                              {"removed", journal.removed}};
    if (auto error = writePrivateFile(dataDirectory / kImportJournalFile, json.dump())) unavailable(*error);
    syncDirectory(dataDirectory);
}

void finishImport(const std::filesystem::path& dataDirectory, const ImportJournal& journal, const ImportStepHook& hook) {
    const auto step = [&](const std::string& name) {
        if (hook) hook(name);
    };
    for (const auto& name : journal.moved) {
        // A missing staged file counts as moved by an earlier run: after a kill past the first of
        // three moves, the repeat passes over that one and moves the other two.
        const auto from = staged(dataDirectory, name);
        // Renaming replaces a symlink at the name itself, never what it points to.
        if (::rename(from.c_str(), (dataDirectory / name).c_str()) != 0 && errno != ENOENT) {
            unavailable("cannot move " + from.string() + " into place: " + std::strerror(errno));
        }
        step("moved " + name);
    }
    for (const auto& name : journal.removed) {
        removeFile(dataDirectory / name);
        step("removed " + name);
    }
    // The moves are synced before the token is written, and the token before the journal is
    // deleted, so the journal goes only when no step is left to repeat.
    syncDirectory(dataDirectory);
    if (auto error = writePrivateFile(dataDirectory / kTokenFile, journal.token)) {
        unavailable("cannot cache the session token: " + *error);
    }
    syncDirectory(dataDirectory);
    step("token");
    removeFile(dataDirectory / kImportJournalFile);
    syncDirectory(dataDirectory);
    step("done");
}

void undoImport(const std::filesystem::path& dataDirectory, const ImportJournal& journal) {
    // Failures are ignored, as a file may already be gone. Only the staged names are deleted; the
    // files in their final places are not touched.
    for (const auto& name : journal.moved) ::unlink(staged(dataDirectory, name).c_str());
    ::unlink((dataDirectory / kImportJournalFile).c_str());
    syncDirectory(dataDirectory);
}

std::vector<std::string> settleDataDirectory(const std::filesystem::path& dataDirectory) {
    std::vector<std::string> lines;
    const auto journalPath = dataDirectory / kImportJournalFile;
    auto read = readPrivateFile(journalPath, kMaxJournalBytes);
    if (read.error) {
        lines.push_back("Error: the interrupted save import cannot be settled: " + *read.error);
    } else if (read.content) {
        const auto journal = parseJournal(*read.content);
        try {
            // With the damaged journal removed, the sweep below deletes the staged files too,
            // since they end in kStagedSuffix.
            if (!journal) {
                // The journal is written atomically: a damaged one was never ours to finish.
                removeFile(journalPath);
                lines.push_back("Error: the save import journal " + journalPath.string() +
                                " is damaged; the import it belonged to was undone");
            } else if (committed(dataDirectory, *journal)) {
                finishImport(dataDirectory, *journal);
                lines.push_back("Save file: finished the import of player " + journal->playerId +
                                " that was interrupted after it was stored");
            } else {
                undoImport(dataDirectory, *journal);
                lines.push_back("Save file: undid the import of player " + journal->playerId +
                                " that was interrupted before it was stored");
            }
        } catch (const std::exception& e) {
            lines.push_back(std::string("Error: the interrupted save import cannot be settled: ") + e.what());
            return lines;  // the staged files stay for the next try
        }
    }
    // Staged import files match temporaryName as well, so a sweep ahead of finishImport would
    // delete what it still has to move.
    sweepTemporaries(dataDirectory, lines);
    sweepTemporaries(dataDirectory / "exports", lines);
    return lines;
}

}  // namespace Vellum::Platform::Embedded
