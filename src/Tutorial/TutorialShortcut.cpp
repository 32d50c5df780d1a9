/*
 * Ends the first session early, through the live Tutorial object when there is one, otherwise by
 * setting the account fields and saving the record directly.
 */
#include "Tutorial/TutorialShortcut.hpp"

#include "Account/AuthManager.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Quests/GamePlayManager.hpp"
#include "Tutorial/Tutorial.hpp"
#include "Tutorial/TutorialRecord.hpp"

namespace Vellum {

void finishTutorialNow(Platform::Engine& engine) {
    if (auto* gates = engine.findObjectOfType<GamePlayManager>()) gates->endFirstSession();
    if (Tutorial::IsInitialized()) {
        auto& tutorial = Tutorial::Instance();
        tutorial.DismissTeacher();
        tutorial.DismissTeacherSpeech();
        tutorial.MarkTutorialCompleted();
        tutorial.RegainAccessToAllButton();
        // Comes last, because the calls above still need the object and its scene references.
        tutorial.DestorySelf();
    } else {
        // No tutorial object to do it: the same record its last lesson saves.
        auto& auth = AuthManager::Instance();
        // The local fields are set before the save starts, so the running session sees completion
        // without waiting for the cloud.
        auth.isFirstTimePlay = false;
        auth.isInTutorial = false;
        auth.tutorialPhase = "Phase End";
        saveTutorialRecord({{"progress", "Phase End"}, {"isCompleted", "true"}});
    }
    Platform::Log::info("Script: the tutorial is marked completed");
}

}  // namespace Vellum
