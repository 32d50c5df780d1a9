#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vellum::Platform::Embedded {

// A save import in steps a kill cannot split. The files the import brings are first written
// beside their places under temporary names ("<name>.tmp-import"), then the journal
// ("services-import.json") names them with the new session token, then the database takes the
// player in one transaction that also stores the new session. Only after that commit are the
// files moved into place, the ones the import takes away removed, and the session token
// switched, last. A start that finds the journal finishes the import when the database holds
// the journal's session (the transaction committed) and undoes it otherwise, so the player is
// always the previous one or the imported one.
struct ImportJournal {
    std::string playerId;
    std::string token;                // the imported player's new session token
    std::vector<std::string> moved;   // written as "<name>.tmp-import", moved to "<name>"
    std::vector<std::string> removed; // whole-file saves the import takes away
};

inline constexpr const char* kImportJournalFile = "services-import.json";
inline constexpr const char* kStagedSuffix = ".tmp-import";

// Told the name of each step of an import as it is done (tests stop the process there).
using ImportStepHook = std::function<void(std::string_view step)>;

// Writes `content` as "<name>.tmp-import" in the data directory. Throws ServiceFailure.
void stageImportFile(const std::filesystem::path& dataDirectory, const std::string& name, std::string_view content);
// Writes the journal atomically. Throws ServiceFailure.
void writeImportJournal(const std::filesystem::path& dataDirectory, const ImportJournal& journal);
// Moves the staged files into place, removes the taken-away ones, writes the session token
// and deletes the journal; each step may be repeated after a kill. Throws ServiceFailure.
void finishImport(const std::filesystem::path& dataDirectory, const ImportJournal& journal,
                  const ImportStepHook& hook = {});
// Deletes the staged files and the journal: nothing of the import stays.
void undoImport(const std::filesystem::path& dataDirectory, const ImportJournal& journal);

// At start-up, before any file of the data directory is read: settles an import a kill
// interrupted (finished or undone, as above) and removes the temporary files an interrupted
// write left (in the data directory and exports/). Returns the log lines of what it did;
// an error line starts with "Error: ".
std::vector<std::string> settleDataDirectory(const std::filesystem::path& dataDirectory);

}  // namespace Vellum::Platform::Embedded
