#pragma once

#include <string_view>

class EasterEggs;
class RewardController;

namespace Vellum::Platform {
class Engine;
class SceneObject;
}  // namespace Vellum::Platform

namespace Vellum::Scenes {

// Scene-object names the runner scripts and the tutorial use.
inline constexpr const char* kQuestButton = "QuestButton";
inline constexpr const char* kQuestGate = "Quest";  // carries the quest button's Button (the tutorial's gate)
inline constexpr const char* kQuestWindow = "QuestWindow";
inline constexpr const char* kDailyQuestTab = "DailyQuestTab";
inline constexpr const char* kStoryQuestTab = "StoryQuestTab";
inline constexpr const char* kDailyQuestPanel = "DailyQuestPanel";
inline constexpr const char* kStoryQuestPanel = "StoryQuestPanel";
inline constexpr const char* kAllDailyQuestsClaimButton = "AllDailyQuestsClaimButton";
inline constexpr const char* kQuestCloseButton = "QuestCloseButton";
inline constexpr const char* kSettingsButton = "SettingsButton";
inline constexpr const char* kSettingsPanel = "SettingsPanel";
inline constexpr const char* kMusicToggle = "MusicToggle";
inline constexpr const char* kSFXToggle = "SFXToggle";
inline constexpr const char* kSignOutButton = "SignOutButton";
// Asked before an anonymous player signs out.
inline constexpr const char* kSignOutConfirmPanel = "SignOutConfirmPanel";
inline constexpr const char* kSignOutConfirmText = "SignOutConfirmText";
inline constexpr const char* kSignOutOfferButton = "SignOutOfferButton";
inline constexpr const char* kConfirmSignOutButton = "ConfirmSignOutButton";
inline constexpr const char* kCancelSignOutButton = "CancelSignOutButton";
inline constexpr const char* kSettingsCloseButton = "SettingsCloseButton";
inline constexpr const char* kLanguageRow = "LanguageRow";
// Taking the save to another device, on the settings panel.
inline constexpr const char* kTransferCodeRow = "TransferCodeRow";
inline constexpr const char* kMakeTransferCodeButton = "MakeTransferCodeButton";
inline constexpr const char* kTransferCodeText = "TransferCodeText";
inline constexpr const char* kCopyTransferCodeButton = "CopyTransferCodeButton";
inline constexpr const char* kSaveFileRow = "SaveFileRow";
inline constexpr const char* kExportSaveButton = "ExportSaveButton";
inline constexpr const char* kImportSaveButton = "ImportSaveButton";
inline constexpr const char* kSaveFilePathText = "SaveFilePathText";
inline constexpr const char* kCopySaveFilePathButton = "CopySaveFilePathButton";
inline constexpr const char* kSaveTransferMessage = "SaveTransferMessage";
inline constexpr const char* kImportSavePanel = "ImportSavePanel";
inline constexpr const char* kImportSaveText = "ImportSaveText";
inline constexpr const char* kConfirmImportButton = "ConfirmImportButton";
inline constexpr const char* kCancelImportButton = "CancelImportButton";
inline constexpr const char* kMailboxButton = "MailboxButton";
inline constexpr const char* kMailboxPanel = "MailboxPanel";
inline constexpr const char* kMailboxCloseButton = "MailboxCloseButton";

// Adds the quest, settings and mailbox buttons to the home screen's side column
// `homeSideButtons`, and their screens (closed) on a canvas of their own above the home
// screen. Claimed rewards show on `rewards`.
void buildQuestScreens(Platform::Engine& engine, Platform::SceneObject& homeSideButtons, RewardController& rewards);

// The screens alone, under `canvasRoot`; each opens with the returned object's SetActive.
struct QuestScreenRoots {
    Platform::SceneObject* questWindow = nullptr;
    Platform::SceneObject* settingsPanel = nullptr;
    Platform::SceneObject* mailboxPanel = nullptr;
};
QuestScreenRoots buildQuestScreenPanels(Platform::Engine& engine, Platform::SceneObject& canvasRoot,
                                        RewardController& rewards);

Platform::SceneObject& buildQuestWindow(Platform::Engine& engine, Platform::SceneObject& canvasRoot,
                                        RewardController& rewards);
// A part of the quest window by its name (a tab, a page), wherever its containers put it.
Platform::SceneObject* questWindowPart(Platform::SceneObject& window, std::string_view name);
Platform::SceneObject& buildSettingsPanel(Platform::Engine& engine, Platform::SceneObject& canvasRoot);
Platform::SceneObject& buildMailboxPanel(Platform::Engine& engine, Platform::SceneObject& canvasRoot);
// The trigger tasks' notice (hidden until a milestone) and story panel, with their counters.
EasterEggs& buildTriggerTaskNotices(Platform::Engine& engine, Platform::SceneObject& canvasRoot);

}  // namespace Vellum::Scenes
