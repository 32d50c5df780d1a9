/*
 * Registers two producers with the engine's state dump, each returning a JSON string built when it
 * is called, so the values are those of that moment. The tutorial part reads the Tutorial and
 * AuthManager singletons, either of which may not exist yet, so each is tested with IsInitialized
 * first.
 */
#include "Tutorial/TutorialDump.hpp"

#include "Account/AuthManager.hpp"
#include "Framework/Localization.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/StateDump.hpp"
#include "Tutorial/TeacherSpeachBubbleManager.hpp"
#include "Tutorial/Tutorial.hpp"

#include <nlohmann/json.hpp>

namespace Vellum {

void registerTutorialDump(Platform::Engine& engine) {
    auto& dump = Platform::stateDump(engine);
    dump.add("tutorial", [] {
        nlohmann::json state = nlohmann::json::object();
        // These three keys are present even without a tutorial; the account keys further down
        // appear only once AuthManager exists.
        state["state"] = nullptr;
        state["bubble"] = "";
        state["dialog"] = nullptr;
        if (Tutorial::IsInitialized()) {
            auto& tutorial = Tutorial::Instance();
            if (auto* graph = tutorial.GameFlow().graph.get()) state["state"] = graph->CurrentStateName();
            if (auto* bubble = tutorial.sceneObject().getComponent<TeacherSpeachBubbleManager>()) {
                state["bubble"] = bubble->CurrentText();
            }
            auto* dialog = tutorial.TutorialTeacherUI();
            // DialogText gives "What?" for a dismissed dialog, so a hidden one is left as null
            // instead.
            if (dialog && dialog->activeInHierarchy()) state["dialog"] = tutorial.DialogText();
        }
        if (AuthManager::IsInitialized()) {
            const auto& auth = AuthManager::Instance();
            state["progress"] = auth.tutorialPhase;
            state["isCompleted"] = !auth.isFirstTimePlay;
            state["isInTutorial"] = auth.isInTutorial;
        }
        return state.dump();
    });
    dump.add("language", [] {
        return nlohmann::json(LocalizeUtility::LanguageName(LocalizeUtility::GetCurrentLanguage())).dump();
    });
}

}  // namespace Vellum
