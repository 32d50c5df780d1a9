/*
 * Picks the home screen's opening state from what `AuthManager` holds, then handles the end of the
 * back story. `Start` either begins the story and waits for its "Story Done" event, or opens the
 * home screen at once, with or without the tutorial. The event and `skipBackstory` both lead to
 * `endBackstory`, while `endFirstSession` closes the story without starting the tutorial. `ended_`
 * lets just the first of these endings act, and `listening_` keeps attaching and detaching the
 * listener in step.
 */
#include "Quests/GamePlayManager.hpp"

#include "Account/AuthManager.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/SceneObject.hpp"
#include "Platform/UI/Button.hpp"

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

// The one home button a player part-way through the tutorial may press.
const char* gatedButtonFor(const std::string& phase) {
    // The phase must match exactly. Any other phase gives null, and `Start` then leaves the
    // buttons as they are.
    if (phase == "Phase 1_2") return "CatMarketButton";
    if (phase == "Phase 2_3") return "AdventureButton";
    if (phase == "Phase 3_4") return "CollectionButton";
    return nullptr;
}

}  // namespace

void GamePlayManager::Start() {
    if (!AuthManager::IsInitialized()) {
        // A null clip keeps the one already on the audio source and just sets looping and plays
        // it.
        playMusic(nullptr, true);
        return;
    }
    const auto& auth = AuthManager::Instance();
    // Only a player who has not finished the tutorial is led through it: a finished player
    // without a home cat gets the home screen and picks one in the collection.
    if (!auth.isInTutorial && auth.isFirstTimePlay && tutorialManager) {
        if (auth.tutorialPhase.empty()) {
            playMusic(backstoryBGM, false);
            if (auto* story = backstoryController.get()) story->SetActive(true);
            NotificationCenter::AttachListener(Events::StoryDone,
                                               EventCallback::Bind<&GamePlayManager::_onBackstoryCompleted>(this));
            listening_ = true;
            // Returning here keeps the tutorial off while the story runs; `endBackstory` switches
            // it on.
            return;
        }
        if (const char* button = gatedButtonFor(auth.tutorialPhase)) {
            // Lock first, then unlock: in the reverse order the chosen button would be disabled
            // again with the rest of "HomeView".
            _disableAllButton("HomeView");
            _regainAccessToButton(button);
        }
        tutorialManager->SetActive(true);
    }
    playMusic(nullptr, true);
}

void GamePlayManager::OnDestroy() { detachStoryListener(); }

void GamePlayManager::skipBackstory() { endBackstory(); }

void GamePlayManager::_onBackstoryCompleted(EventArgs&) { endBackstory(); }

void GamePlayManager::endFirstSession() {
    if (ended_ || !backstoryShowing()) return;
    ended_ = true;
    // Detached at once here, unlike in `endBackstory`, which waits.
    detachStoryListener();
    if (auto* story = backstoryController.get()) story->SetActive(false);
    playMusic(homePageBGM, true);
}

void GamePlayManager::endBackstory() {
    // After a skip the listener stays attached for two more seconds, so a "Story Done" in that
    // time lands here again and must do nothing.
    if (ended_) return;
    ended_ = true;
    if (auto* source = BGMController ? BGMController->getComponent<AudioSource>() : nullptr) source->Stop();
    playMusic(homePageBGM, true);
    if (auto* story = backstoryController.get()) story->SetActive(false);
    if (auto* tutorial = tutorialManager.get()) tutorial->SetActive(true);
    // The listener goes a little later: this may run inside the "Story Done" dispatch itself.
    auto later = [](GamePlayManager& self) -> Routine {
        const WaitForSeconds pause{2};
        co_await pause;
        self.detachStoryListener();
    };
    // The lambda takes the component as a parameter because captures would die with `later` when
    // this method returns, before the routine resumes.
    StartRoutine(later(*this));
}

bool GamePlayManager::backstoryShowing() const {
    auto* story = backstoryController.get();
    return story && story->activeSelf();
}

void GamePlayManager::detachStoryListener() {
    // Several paths lead here, among them `OnDestroy` and the delayed routine; the flag makes
    // every call after the first harmless.
    if (!listening_) return;
    listening_ = false;
    NotificationCenter::DetachListener(Events::StoryDone,
                                       EventCallback::Bind<&GamePlayManager::_onBackstoryCompleted>(this));
}

void GamePlayManager::_disableAllButton(const std::string& targetRootObject) {
    SceneObject* root = engine().find(targetRootObject);
    if (!root) {
        Log::error("GamePlayManager: no object \"" + targetRootObject + "\" on the home screen");
        return;
    }
    for (auto* button : buttonsBelow(*root)) button->interactable = false;
}

void GamePlayManager::_regainAccessToButton(const std::string& buttonName) {
    SceneObject* object = engine().find(buttonName);
    auto* button = object ? object->getComponent<Button>() : nullptr;
    if (!button) {
        Log::error("GamePlayManager: no button \"" + buttonName + "\" on the home screen");
        return;
    }
    button->interactable = true;
}

void GamePlayManager::playMusic(const std::shared_ptr<AudioClip>& clip, bool loop) {
    auto* source = BGMController ? BGMController->getComponent<AudioSource>() : nullptr;
    if (!source) return;
    if (clip) source->clip = clip;
    source->loop = loop;
    source->Play();
}
