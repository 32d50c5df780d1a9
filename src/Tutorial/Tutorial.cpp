/*
 * Runs the teacher, cursor, locks and saved phase that the lesson states of a flow graph call for.
 * Awake finds or adds the graph and hands it to gameFlow, which the states use to move on. Say and
 * DismissTeacher work as a pair: the first shuts off cat input and loot, the second gives both
 * back. Speech bubble lines go out over NotificationCenter, so the bubble itself is not touched
 * here. Phase changes reach AuthManager first and are then returned as a record for saving.
 * DestorySelf comes last, since it releases the input and removes the object that also carries the
 * graph.
 */
#include "Tutorial/Tutorial.hpp"

#include "Tutorial/TutorialRecord.hpp"

#include "Account/AuthManager.hpp"
#include "Cats/CatDisplay.hpp"
#include "Cats/CatDisplayInput.hpp"
#include "Cats/LittleThingDrop.hpp"
#include "Framework/Localization.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/Renderer.hpp"
#include "Platform/Sprites/Animator.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"

#include <memory>
#include <utility>

namespace Vellum {

using namespace Platform;

namespace {

constexpr const char* kDismissedDialogText = "What?";

// A Text on the carrier itself wins over one in its children. A null carrier gives null, so
// callers need only the one check on the result.
Text* dialogTextOf(SceneObject* carrier) {
    if (!carrier) return nullptr;
    if (auto* text = carrier->getComponent<Text>()) return text;
    return carrier->getComponentInChildren<Text>(true);
}

}  // namespace

// The base Awake can leave this object destroyed, and the early return then keeps it from adding
// or loading a graph. A graph that is already loaded is kept as it is.
void Tutorial::Awake() {
    Singleton<Tutorial>::Awake();
    if (isDestroyed()) return;
    auto* graph = sceneObject().getComponent<FlowGraph>();
    if (!graph) graph = &sceneObject().addComponent<FlowGraph>();
    if (!graph->loaded()) {
        const auto* registry = engine().facility<StateBehaviourRegistry>();
        if (!registry) {
            Log::error("Tutorial: no state behaviour registry, the lessons cannot start");
        } else {
            graph->LoadFromAsset(FlowGraphAsset, *registry);
        }
    }
    // Set even when the registry is missing; gameFlow then holds a graph without lessons.
    gameFlow.graph = graph;
}

namespace {

// The log names a line by its Traditional Chinese wording, whatever language the player reads.
std::string loggedWording(const LocalText& text) {
    std::string wording = text.resolve(Language::zhTW);
    // A text with no wording in that language is logged by its key, so the line still names it.
    return wording.empty() ? text.keyName() : wording;
}

}  // namespace

// Input and loot stay blocked until DismissTeacher runs. The result is true even when the dialog
// objects are absent, so it does not tell whether the text was shown.
bool Tutorial::Say(const LocalText& tutorialText) {
    Log::info("Saying: " + loggedWording(tutorialText));
    if (auto* ui = tutorialTeacherUI.get()) ui->SetActive(true);
    if (auto* text = dialogTextOf(tutorialTeacherText.get())) SetText(*text, tutorialText);
    setCatInputEnabled(false);
    setLootInteractable(false);
    return true;
}

bool Tutorial::DismissTeacher() {
    Log::info("Dismissing Teacher");
    if (auto* ui = tutorialTeacherUI.get()) ui->SetActive(false);
    // The dialog is left with this fixed text instead of the last lesson line, and DialogText
    // reports it from then on.
    if (auto* text = dialogTextOf(tutorialTeacherText.get())) SetPlainText(*text, kDismissedDialogText);
    setCatInputEnabled(true);
    setLootInteractable(true);
    return true;
}

std::string Tutorial::DialogText() const {
    auto* text = dialogTextOf(tutorialTeacherText.get());
    return text ? text->text : std::string();
}

void Tutorial::ShowTeacherSpeech(const LocalText& tutorialQuestText) {
    Log::info("Teacher Icon Speaks: " + loggedWording(tutorialQuestText));
    if (auto* mask = screenMask.get()) mask->SetActive(false);
    // The wording is resolved here, at posting time, so the event carries a finished string and
    // not the key.
    NotificationCenter::NotifyEvent(EventArgs(Events::TeacherSpeech, tutorialQuestText.resolve()));
}

void Tutorial::DismissTeacherSpeech() {
    Log::info("Teacher Icon Speaks Ends.");
    if (auto* mask = screenMask.get()) mask->SetActive(false);
    // The same event both shows and hides the bubble; the exact text "End" is what marks hiding.
    NotificationCenter::NotifyEvent(EventArgs(Events::TeacherSpeech, std::string("End")));
}

// Covers each Renderer on the cat's object. Passing false sets layer "Default" and order 0, not
// whatever values were there before.
void Tutorial::makeRendererOnTop(bool value) {
    if (!CatDisplay::IsInitialized()) return;
    SceneObject* renderer = CatDisplay::Instance().CatRenderer();
    if (!renderer) return;
    for (auto* drawn : renderer->getComponents<Renderer>()) {
        drawn->sortingLayerName = value ? "AlwaysOnTop" : "Default";
        drawn->sortingOrder = value ? 10 : 0;
    }
}

void Tutorial::HowPlay(const std::string& animName, int playtime) { StartRoutine(howplay(animName, playtime)); }

// The name is taken by value because the routine goes on after HowPlay has returned and the
// caller's string may be gone.
Routine Tutorial::howplay(std::string animName, int playtime) {
    Log::info("Star guiding player");
    setCatInputEnabled(false);
    SceneObject* cursor = tutorialCursor.get();
    Animator* animator = cursor ? cursor->getComponent<Animator>() : nullptr;
    if (cursor) cursor->SetActive(true);
    if (animator) animator->SetBool(animName, true);

    // playtime is in real seconds.
    const WaitForSecondsRealtime hint{static_cast<double>(playtime)};
    co_await hint;

    Log::info("End guiding player");
    setCatInputEnabled(true);
    // The cursor may have gone during the wait, so the animator is looked up again instead of
    // reusing the earlier pointer.
    animator = tutorialCursor ? tutorialCursor->getComponent<Animator>() : nullptr;
    if (animator) {
        animator->SetBool(animName, false);
        Ref<Animator> watched(animator);
        // Holds the cursor on screen until the current state of layer 0 has played through once
        // (normalizedTime 1). An animator that disappears also ends the wait.
        auto played = [watched] { return !watched || watched->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f; };
        co_await WaitUntil(played);
    }
    if (auto* shown = tutorialCursor.get()) shown->SetActive(false);
}

void Tutorial::PointAt(const std::string& objectName) {
    SceneObject* cursor = tutorialCursor.get();
    SceneObject* target = engine().find(objectName);
    if (!cursor || !target) {
        Log::error("Tutorial: the hand cannot point at \"" + objectName + "\": it is not on the screen");
        return;
    }
    auto* animator = cursor->getComponent<Animator>();
    auto* rect = cursor->getComponent<RectTransform>();
    const UiFrame goal = uiFrame(*target);
    // The scale must be above zero because it is divided by below. On any failure here the cursor
    // keeps its place and state.
    if (!animator || !rect || !goal.valid || rect->pixelsPerUnit() <= 0) return;
    cursor->SetActive(true);
    // Where the hand rests shows on the screen at its centre less the gesture's current offset.
    const float perUnit = rect->pixelsPerUnit();
    const Vec2 rest = animator->restPosition();
    const Vec2 restOnScreen = uiFrame(*cursor).rect.center() - (rect->anchoredPosition - rest) * perUnit;
    // Screen distance is turned into the cursor's own units and added to the rest position. Along
    // one axis, with 2 pixels per unit, rest 10 and current position 15, a cursor centred at 110
    // rests on screen at 100; a target at 160 is 60 pixels away, so the new rest is 10 + 30 = 40.
    animator->setRestPosition(rest + (goal.rect.center() - restOnScreen) * (1.0f / perUnit));
    animator->SetBool("point", true);
}

void Tutorial::StopPointing() {
    SceneObject* cursor = tutorialCursor.get();
    if (!cursor) return;
    if (auto* animator = cursor->getComponent<Animator>()) animator->SetBool("point", false);
    cursor->SetActive(false);
}

void Tutorial::SaveProgressToCloud(const std::string& progressID) { saveTutorialRecord(PhaseReached(progressID)); }

void Tutorial::MarkTutorialCompleted() { saveTutorialRecord(TutorialCompleted()); }

// The player's own copy changes at once, before and regardless of any save. Without an AuthManager
// the record is still returned.
std::map<std::string, std::string> Tutorial::PhaseReached(const std::string& progressID) {
    if (AuthManager::IsInitialized()) AuthManager::Instance().tutorialPhase = progressID;
    return {{"progress", progressID}};
}

std::map<std::string, std::string> Tutorial::TutorialCompleted() {
    if (AuthManager::IsInitialized()) {
        AuthManager::Instance().isFirstTimePlay = false;
        AuthManager::Instance().tutorialPhase = "Phase End";
    }
    // The flag is the string "true" because readTutorialRecord accepts no other form.
    return {{"progress", "Phase End"}, {"isCompleted", "true"}};
}

void Tutorial::DisableAllButton(const std::string& targetRootObject) {
    SceneObject* root = engine().find(targetRootObject);
    if (!root) {
        Log::error("Tutorial: no active object \"" + targetRootObject + "\" to lock the buttons of");
        return;
    }
    // Earlier states are not remembered, so unlocking later turns buttons on whether or not they
    // were on before.
    for (auto* button : buttonsBelow(*root)) button->interactable = false;
}

Button* Tutorial::FindButton(const std::string& name) const {
    SceneObject* object = engine().find(name);
    Button* button = object ? object->getComponent<Button>() : nullptr;
    if (!button) Log::error("Tutorial: no active button \"" + name + "\"; skipping this step");
    return button;
}

void Tutorial::SetButtonInteractable(const std::string& name, bool interactable) {
    if (auto* button = FindButton(name)) button->interactable = interactable;
}

void Tutorial::RegainAccessToButton(const std::string& buttonName) { SetButtonInteractable(buttonName, true); }

void Tutorial::RegainAccessToAllButton() {
    if (SceneObject* root = engine().find("PlayScene")) {
        for (auto* button : buttonsBelow(*root)) button->interactable = true;
    } else {
        Log::error("Tutorial: no active object \"PlayScene\" to unlock the buttons of");
    }
    // The exceptions follow the sweep, which would turn back on any of them that lies below
    // PlayScene. They are applied even when PlayScene was not found.
    SetButtonInteractable("ArenaButton", false);
    // A home screen without a shop shortcut has nothing to lock there.
    if (SceneObject* shop = engine().find("ShopButton")) {
        if (auto* button = shop->getComponent<Button>()) button->interactable = false;
    }
    SetButtonInteractable("Quest", true);
}

void Tutorial::DestorySelf() {
    if (AuthManager::IsInitialized()) AuthManager::Instance().isInTutorial = false;
    if (SceneObject* input = engine().find("CatInputManager")) {
        if (auto* catInput = input->getComponent<CatDisplayInput>()) catInput->setEnabled(true);
    }
    setLootInteractable(true);
    engine().destroy(sceneObject());
}

// Objects sharing the name are all returned, and the list is empty when none matches.
std::vector<SceneObject*> Tutorial::FindInActiveObjectsByName(const std::string& name) const {
    std::vector<SceneObject*> found;
    for (auto* object : engine().liveObjects()) {
        if (object->name() == name) found.push_back(object);
    }
    return found;
}

Routine Tutorial::SequentialTasks(std::vector<Routine> enumerators) {
    for (auto& routine : enumerators) co_await std::move(routine);
}

// Starts all routines before awaiting the first, so they overlap: waits of 2, 5 and 3 seconds end
// after about 5, where SequentialTasks would take about 10.
Routine Tutorial::ParallelTasks(std::vector<Routine> enumerators) {
    std::vector<RoutineHandle> started;
    started.reserve(enumerators.size());
    for (auto& routine : enumerators) started.push_back(StartRoutine(std::move(routine)));
    for (auto& handle : started) co_await handle;
}

void Tutorial::setCatInputEnabled(bool enabled) {
    // The tutorial outlives the home scene that set the reference: a home screen built
    // again has a new input object under the same name.
    if (!catInputManager) catInputManager = engine().find("CatInputManager");
    SceneObject* input = catInputManager.get();
    if (!input) return;
    if (auto* catInput = input->getComponent<CatDisplayInput>()) catInput->setEnabled(enabled);
}

// Reaches just the drops that exist at the time of the call; one created later is not changed by
// it.
void Tutorial::setLootInteractable(bool interactable) {
    for (auto* object : Engine::current().findObjectsWithTag("LittleThing")) {
        if (auto* drop = object->getComponent<LittleThingDrop>()) drop->interactable = interactable;
    }
}

}  // namespace Vellum
