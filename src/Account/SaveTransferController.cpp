#include "Account/SaveTransferController.hpp"

#include "Account/AuthManager.hpp"
#include "Framework/LocalizedText.hpp"
#include "Platform/DataDirectory.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Preferences.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Platform/Services/Clipboard.hpp"
#include "Platform/Services/SaveFile.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/StateDump.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Text.hpp"

#include <nlohmann/json.hpp>

#include <ctime>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

constexpr const char* kDumpKey = "saveTransfer";

void setActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// The expiry in the player's local time, as digits every language reads.
std::string localTimeText(std::int64_t unixSeconds) {
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    localtime_r(&time, &parts);
    // The format gives 16 characters for a four-digit year, so 32 leaves room for the terminator;
    // strftime leaves the buffer unspecified when the text does not fit.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return text;
}

LocalText importRefusal(ServiceErrorCode code) {
    switch (code) {
        case ServiceErrorCode::InvalidArgument: return Key("Save.NotWhole");
        case ServiceErrorCode::NotFound: return Key("Save.Gone");
        default: return Key("Save.ImportFailed");
    }
}

}  // namespace

ServiceHub* SaveTransferController::services() const {
    auto* hub = engine().facility<ServiceHub>();
    if (!hub) Log::error("Settings: the game runs without its hosted services");
    return hub;
}

std::filesystem::path SaveTransferController::exportsDirectory() const {
    return engine().dataDirectory() / kExportsFolder;
}

std::filesystem::path SaveTransferController::importsDirectory() const {
    return engine().dataDirectory() / kImportsFolder;
}

void SaveTransferController::Start() { registerDump(); }

// Transfer codes take precedence: the file row shows only when the hub supports save files but no
// codes. Without a hub both rows stay hidden, and the direct lookup avoids the error that
// services() logs.
void SaveTransferController::OnEnable() {
    auto* hub = engine().facility<ServiceHub>();
    const bool codes = hub && hub->auth().transferCodesSupported();
    setActive(transferCodeRow, codes);
    setActive(saveFileRow, !codes && hub && hub->saveFilesSupported());
    clearShown();
}

// The code is shown once: closing the settings forgets it.
void SaveTransferController::OnDisable() {
    clearShown();
    setActive(importPanel, false);
}

// Removes the dump entry only if this instance added it. One destroyed before Start must not take
// away an entry another instance registered under the same key.
void SaveTransferController::OnDestroy() {
    if (!dumpRegistered_) return;
    if (auto* dump = engine().facility<StateDump>()) dump->remove(kDumpKey);
    dumpRegistered_ = false;
}

void SaveTransferController::clearShown() {
    code_.assign(code_.size(), '\0');
    code_.clear();
    expiresAt_ = 0;
    shownPath_.clear();
    importing_.clear();
    if (transferCodeText) transferCodeText->sceneObject().SetActive(false);
    setActive(copyTransferCodeButton, false);
    if (pathText) pathText->sceneObject().SetActive(false);
    setActive(copyPathButton, false);
    showMessage({});
}

void SaveTransferController::showMessage(const LocalText& text, bool warning) {
    if (!message) return;
    SetText(*message, text);
    message->color = warning ? Color{0.62f, 0.16f, 0.12f, 1} : Color{0.36f, 0.24f, 0.18f, 1};
    message->sceneObject().SetActive(!text.empty());
}

void SaveTransferController::showPath(const std::string& captionKey, const std::filesystem::path& path) {
    shownPath_ = path;
    if (pathText) {
        SetText(*pathText, "Save.PathShown", Key(captionKey), path.string());
        pathText->sceneObject().SetActive(true);
    }
    setActive(copyPathButton, true);
}

// `busy_` guards the handlers themselves, while the buttons only reflect it. The confirm button is
// not in this list: ConfirmImport disables it and ImportSave enables it again.
void SaveTransferController::setBusy(bool busy) {
    busy_ = busy;
    for (auto* button : {makeTransferCodeButton.get(), exportSaveButton.get(), importSaveButton.get()}) {
        if (button) button->interactable = !busy;
    }
}

void SaveTransferController::MakeTransferCode() {
    auto* hub = services();
    if (busy_ || !hub) return;
    clearShown();
    setBusy(true);
    Ref<SaveTransferController> self(this);
    hub->auth().createTransferCode().then([self](const ServiceTask<TransferCode>& task) {
        if (!self) return;
        self->setBusy(false);
        if (!task.succeeded()) {
            Log::error("Settings: no transfer code: " + task.errorMessage());
            self->showMessage(Key("Transfer.CodeFailed"));
            return;
        }
        self->code_ = task.result().code;
        self->expiresAt_ = task.result().expiresAt;
        Log::info("Settings: a transfer code was made (shown once)");
        if (self->transferCodeText) {
            SetText(*self->transferCodeText, "Transfer.CodeShown", self->code_, localTimeText(self->expiresAt_));
            self->transferCodeText->sceneObject().SetActive(true);
        }
        setActive(self->copyTransferCodeButton, true);
    });
}

void SaveTransferController::CopyTransferCode() {
    auto* hub = services();
    if (!hub || code_.empty()) return;
    hub->clipboard().setText(code_);
    Log::info("Settings: copied the transfer code");
    showMessage(Key("Transfer.CodeCopied"), false);
}

void SaveTransferController::CopyPath() {
    auto* hub = services();
    if (!hub || shownPath_.empty()) return;
    hub->clipboard().setText(shownPath_.string());
    Log::info("Settings: copied the path " + shownPath_.string());
    showMessage(Key("Save.PathCopied"), false);
}

void SaveTransferController::ExportSave() {
    auto* hub = services();
    if (busy_ || !hub) return;
    clearShown();
    setBusy(true);
    // The file takes the preference file as it is on disk: bring it up to date first.
    engine().preferences().Save();
    Ref<SaveTransferController> self(this);
    hub->exportSave(exportsDirectory()).then([self](const ServiceTask<ExportedSave>& task) {
        if (!self) return;
        self->setBusy(false);
        if (!task.succeeded()) {
            Log::error("Settings: the save was not exported: " + task.errorMessage());
            self->showMessage(Key("Save.ExportFailed"));
            return;
        }
        self->showPath("Save.ExportedTo", task.result().file);
    });
}

void SaveTransferController::ImportSave() {
    if (busy_) return;
    clearShown();
    const auto folder = importsDirectory();
    const auto file = newestSaveFile(folder);
    std::error_code linkError;
    if (std::filesystem::is_symlink(folder, linkError)) {
        Log::error("Settings: refusing " + folder.string() + ": it is a symbolic link, not a folder of the data directory");
    }
    if (!file) {
        // Made now, so the player finds the place the screen names.
        std::string error;
        if (!ensurePrivateDirectory(folder, error)) Log::error("Settings: cannot make " + folder.string() + ": " + error);
        Log::info("Settings: no save file in " + folder.string());
        showPath("Save.NoFile", folder);
        return;
    }
    importing_ = *file;
    if (importPanelText) {
        SetText(*importPanelText, "Save.ImportAskFile", file->filename().string());
    }
    if (confirmImportButton) confirmImportButton->interactable = true;
    setActive(importPanel, true);
}

// Ignored once an import is running; the panel then stays until the result arrives or the
// component is disabled.
void SaveTransferController::CancelImport() {
    if (busy_) return;
    importing_.clear();
    setActive(importPanel, false);
}

void SaveTransferController::ConfirmImport() {
    auto* hub = services();
    if (busy_ || !hub || importing_.empty()) return;
    setBusy(true);
    if (confirmImportButton) confirmImportButton->interactable = false;
    engine().preferences().Save();
    Log::info("Settings: importing the save file " + importing_.filename().string());
    Ref<SaveTransferController> self(this);
    Engine* game = &engine();
    hub->importSave(importing_, exportsDirectory()).then([self, game](const ServiceTask<ImportedSave>& task) {
        if (!task.succeeded()) {
            Log::error("Settings: the save was not imported: " + task.errorMessage());
            if (!self) return;
            self->setBusy(false);
            setActive(self->importPanel, false);
            self->importing_.clear();
            self->showMessage(importRefusal(task.errorCode()));
            return;
        }
        // The file's preferences replace this device's, then the game starts again as its player.
        auto& preferences = game->preferences();
        preferences.DeleteAll();
        for (const auto& [key, value] : task.result().preferences) {
            if (const auto* number = std::get_if<std::int32_t>(&value)) {
                preferences.SetInt(key, *number);
            } else {
                preferences.SetString(key, std::get<std::string>(value));
            }
        }
        preferences.Save();
        if (AuthManager::IsInitialized()) {
            AuthManager::Instance().RestartWithCachedSignIn();
        } else {
            Log::error("Settings: no sign-in manager to start the game again after the import");
        }
    });
}

// The callback reads the members each time it is called, so the dump follows the current state,
// and it yields "null" once the component is gone.
void SaveTransferController::registerDump() {
    Ref<SaveTransferController> self(this);
    stateDump(engine()).add(kDumpKey, [self] {
        if (!self) return std::string("null");
        nlohmann::json state{{"transferCode", self->code_},
                             {"expiresAt", self->expiresAt_},
                             {"shownPath", self->shownPath_.string()},
                             {"importing", self->importing_.string()},
                             {"message", self->message && self->message->sceneObject().activeSelf()
                                             ? self->message->text
                                             : std::string()}};
        return state.dump();
    });
    dumpRegistered_ = true;
}
