#pragma once

#include "Platform/Services/Embedded/ImportJournal.hpp"
#include "Platform/Services/Embedded/SaveArchive.hpp"
#include "Platform/Services/SaveFile.hpp"
#include "Platform/Services/ServiceTask.hpp"

#include <filesystem>

namespace Vellum::Platform::Embedded {

class Backend;

// Moving a save between devices without a server: the signed-in player's whole save goes
// into one file, and such a file brings its player back on another data directory. Both run
// on the backend's worker, in order with the other calls.
class EmbeddedSaveFile {
public:
    EmbeddedSaveFile(Backend& backend, std::filesystem::path dataDirectory, SaveRules rules, ImportStepHook stepHook = {})
        : backend_(backend),
          dataDirectory_(std::move(dataDirectory)),
          rules_(std::move(rules)),
          stepHook_(std::move(stepHook)) {}

    // Writes "vellum-save-<UTC time>.json" (owner-only, atomically) into `directory`, made
    // when missing. The game saves its preferences to disk first: the file holds the
    // preference file as it is then.
    ServiceTask<ExportedSave> exportSave(const std::filesystem::path& directory);

    // Reads and checks the whole file first: a damaged, cut-short or foreign file fails
    // (InvalidArgument) and changes nothing. Then the signed-in player's save is written into
    // `asideDirectory` as a save file of its own, and the file's player replaces what the data
    // directory holds: its balances, items and cloud store, the whole-file saves and the
    // preference file; the session switches to that player (same id) and is cached. A kill at
    // any moment leaves the previous player or the imported one (see ImportJournal.hpp).
    ServiceTask<ImportedSave> importSave(const std::filesystem::path& file,
                                         const std::filesystem::path& asideDirectory);

private:
    Backend& backend_;
    std::filesystem::path dataDirectory_;
    SaveRules rules_;
    ImportStepHook stepHook_;
};

}  // namespace Vellum::Platform::Embedded
