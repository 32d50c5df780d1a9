/*
 * Shows or hides the teacher's line. Posted events and direct calls both end in applyBubbleRule(),
 * so they follow the same rules. The listener lives from Start to OnDestroy.
 */
#include "Tutorial/TeacherSpeachBubbleManager.hpp"

#include "Framework/NotificationCenter.hpp"
#include "Platform/Log.hpp"
#include "Platform/SceneObject.hpp"
#include "Platform/UI/Text.hpp"

using namespace Vellum;
using namespace Vellum::Platform;

void TeacherSpeachBubbleManager::Start() {
    NotificationCenter::AttachListener(Events::TeacherSpeech,
                                       EventCallback::Bind<&TeacherSpeachBubbleManager::_messageCallback>(this));
    attached_ = true;
}

void TeacherSpeachBubbleManager::OnDestroy() {
    // An object destroyed before Start ran has nothing to detach.
    if (!attached_) return;
    NotificationCenter::DetachListener(Events::TeacherSpeech,
                                       EventCallback::Bind<&TeacherSpeachBubbleManager::_messageCallback>(this));
    attached_ = false;
}

void TeacherSpeachBubbleManager::_messageCallback(EventArgs& args) {
    const std::string* text = args.text();
    // An event without text becomes an empty string, which leaves the bubble unchanged.
    const std::string data = text ? *text : std::string();
    Log::info("Event Args: " + data);
    applyBubbleRule(data);
}

void TeacherSpeachBubbleManager::ShowTeacherSpeech(const std::string& data) {
    Log::info("ShowTeacherSpeech: \"" + data + "\"");
    applyBubbleRule(data);
}

void TeacherSpeachBubbleManager::applyBubbleRule(const std::string& data) {
    // Only these two spellings close the bubble; "END" would be shown as a line.
    if (data == "End" || data == "end") {
        if (auto* bubble = speechBubble.get()) bubble->SetActive(false);
        if (auto* text = speechBubbleText.get()) text->text.clear();
        return;
    }
    if (data.empty()) return;
    if (auto* bubble = speechBubble.get()) bubble->SetActive(true);
    if (auto* text = speechBubbleText.get()) text->text = data;
}

std::string TeacherSpeachBubbleManager::CurrentText() const {
    auto* bubble = speechBubble.get();
    auto* text = speechBubbleText.get();
    // Looks at the bubble's own switch, not its parents', so text under a hidden parent is still
    // returned.
    if (!bubble || !bubble->activeSelf() || !text) return {};
    return text->text;
}
