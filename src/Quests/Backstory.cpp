#include "Quests/Backstory.hpp"

#include "Framework/Global.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/BehaviourFields.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Platform/SceneObject.hpp"

namespace Vellum::GameFlowSystem {

using namespace Platform;

void StoryNotify::OnEnter(FlowGraph&) { NotificationCenter::NotifyEvent(Events::StoryDone); }

void BackstoryPage::Configure(const BehaviourFields& fields) {
    page = fields.getString("page");
    seconds = fields.getNumber("seconds", seconds);
}

void BackstoryPage::OnEnter(FlowGraph& graph) {
    shownFor_ = 0;
    // A finger still down from the page before must lift before it can turn this one.
    wasTouched_ = true;
    for (auto* child : graph.sceneObject().children()) {
        if (child->name().rfind("story_", 0) == 0) child->SetActive(child->name() == page);
    }
}

void BackstoryPage::OnUpdate(FlowGraph& graph) {
    // The story waits for the loading overlay to go: the first page is not told under it.
    if (Global::IsInitialized() && Global::Instance().loadingManager.IsLoading()) return;
    shownFor_ += Engine::current().time().unscaledDeltaTime();
    const bool touched = Input::anyTouchCount() > 0;
    const bool tapped = touched && !wasTouched_ && shownFor_ > 0.5;
    wasTouched_ = touched;
    if (shownFor_ >= seconds || tapped) graph.SetTrigger("Next");
}

}  // namespace Vellum::GameFlowSystem
