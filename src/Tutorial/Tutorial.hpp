#pragma once

#include "Framework/LocalizedText.hpp"
#include "Framework/Singleton.hpp"
#include "Tutorial/LootPickupTally.hpp"
#include "GameFlowSystem/GameFlow.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/Routine.hpp"

#include <map>
#include <string>
#include <vector>

namespace Vellum::Platform {
class Button;
class FlowGraph;
class SceneObject;
}  // namespace Vellum::Platform

namespace Vellum {

// The first-session tutorial: owns the tutorial's own flow graph and gives its lesson
// states their tools (the teacher's dialog and speech bubble, the guiding cursor, button
// locks, the saved phase). It lives from the moment the home screen switches it on until
// the last lesson removes it, across every screen the lessons visit.
class Tutorial : public Singleton<Tutorial> {
public:
    static constexpr const char* FlowGraphAsset = "Assets/FlowGraphs/TutorialFlow.json";
    static constexpr const char* CloudKey = "tutorial";

    // Set by the scene.
    Platform::Ref<Platform::SceneObject> screenMask;
    Platform::Ref<Platform::SceneObject> tutorialTeacherUI;
    Platform::Ref<Platform::SceneObject> tutorialTeacherText;
    Platform::Ref<Platform::SceneObject> tutorialCursor;
    Platform::Ref<Platform::SceneObject> teleStone;
    Platform::Ref<Platform::SceneObject> stoneSFX;
    Platform::Ref<Platform::SceneObject> catInputManager;
    GameFlowSystem::GameFlow gameFlow;

    Platform::SceneObject* ScreenMask() const { return screenMask.get(); }
    Platform::SceneObject* TutorialTeacherUI() const { return tutorialTeacherUI.get(); }
    Platform::SceneObject* TutorialTeacherText() const { return tutorialTeacherText.get(); }
    Platform::SceneObject* TutorialCursor() const { return tutorialCursor.get(); }
    Platform::SceneObject* TeleStone() const { return teleStone.get(); }
    Platform::SceneObject* StoneSFX() const { return stoneSFX.get(); }
    GameFlowSystem::GameFlow& GameFlow() { return gameFlow; }

    bool Say(const LocalText& tutorialText);
    bool DismissTeacher();
    void ShowTeacherSpeech(const LocalText& tutorialQuestText);
    void DismissTeacherSpeech();
    void makeRendererOnTop(bool value);
    void HowPlay(const std::string& animName, int playtime);
    // The guiding hand points at the active object `objectName` until told to stop.
    void PointAt(const std::string& objectName);
    void StopPointing();
    void SaveProgressToCloud(const std::string& progressID);
    void MarkTutorialCompleted();
    // The same records, not saved here: a phase that pays a reward sends its record in the
    // reward's operation (TutorialState::showAndCreditRewards). The player's own copy
    // (AuthManager) moves at once, as with a save.
    std::map<std::string, std::string> PhaseReached(const std::string& progressID);
    std::map<std::string, std::string> TutorialCompleted();
    void DisableAllButton(const std::string& targetRootObject);
    void RegainAccessToButton(const std::string& buttonName);
    void RegainAccessToAllButton();
    void DestorySelf();
    std::vector<Platform::SceneObject*> FindInActiveObjectsByName(const std::string& name) const;
    Platform::Routine SequentialTasks(std::vector<Platform::Routine> enumerators);
    Platform::Routine ParallelTasks(std::vector<Platform::Routine> enumerators);

    // The button of the active object `name`, or null with an error line: a lesson whose
    // button is missing skips that step instead of stopping the game.
    Platform::Button* FindButton(const std::string& name) const;
    void SetButtonInteractable(const std::string& name, bool interactable);
    // The text the dialog shows now ("What?" when dismissed).
    std::string DialogText() const;

    // The drops picked up from the tickle lesson on, counted across the lessons' hand-over
    // (the sweep lesson takes them: they are the same drops it asks for).
    LootPickupTally& EarlyPickups() { return earlyPickups_; }

protected:
    void Awake() override;

private:
    Platform::Routine howplay(std::string animName, int playtime);
    void setCatInputEnabled(bool enabled);
    static void setLootInteractable(bool interactable);
    LootPickupTally earlyPickups_;
};

}  // namespace Vellum
