#pragma once

#include "Framework/LocalizedText.hpp"
#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace Vellum::Platform {
class Button;
class ServiceHub;
class Text;
}  // namespace Vellum::Platform

// The settings screen's way of taking the save to another device. With the hosted server: a
// transfer code, shown once (until the panel closes) with its expiry and a copy button. With
// the embedded backend: the save exported to a file in <data dir>/exports/, and the newest
// save file in <data dir>/imports/ imported (after a confirmation), which keeps the current
// save aside first and then starts the game again as the file's player.
class SaveTransferController : public Vellum::Platform::Component {
public:
    static constexpr const char* kExportsFolder = "exports";
    static constexpr const char* kImportsFolder = "imports";

    // One of the two rows shows: the code's (hosted server) or the save file's (embedded).
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> transferCodeRow;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> saveFileRow;
    Vellum::Platform::Ref<Vellum::Platform::Button> makeTransferCodeButton;
    Vellum::Platform::Ref<Vellum::Platform::Button> exportSaveButton;
    Vellum::Platform::Ref<Vellum::Platform::Button> importSaveButton;
    Vellum::Platform::Ref<Vellum::Platform::Text> transferCodeText;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> copyTransferCodeButton;
    // Where a file went or is looked for, with its copy button.
    Vellum::Platform::Ref<Vellum::Platform::Text> pathText;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> copyPathButton;
    Vellum::Platform::Ref<Vellum::Platform::Text> message;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> importPanel;
    Vellum::Platform::Ref<Vellum::Platform::Text> importPanelText;
    Vellum::Platform::Ref<Vellum::Platform::Button> confirmImportButton;

    void MakeTransferCode();
    void CopyTransferCode();
    void ExportSave();
    void ImportSave();
    void ConfirmImport();
    void CancelImport();
    void CopyPath();

    std::filesystem::path exportsDirectory() const;
    std::filesystem::path importsDirectory() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    Vellum::Platform::ServiceHub* services() const;
    // A warning shows in red, news (something copied) in the ink colour.
    void showMessage(const Vellum::LocalText& text, bool warning = true);
    // The wording of `captionKey`, and the path under it.
    void showPath(const std::string& captionKey, const std::filesystem::path& path);
    void clearShown();
    void setBusy(bool busy);
    void registerDump();

    bool busy_ = false;
    std::string code_;
    std::int64_t expiresAt_ = 0;
    std::filesystem::path shownPath_;
    std::filesystem::path importing_;
    bool dumpRegistered_ = false;
};
