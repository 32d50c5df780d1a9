/*
 * Shows one shared panel for failed connections and lets any number of callers wait on it. Show
 * finds or builds the panel, sets its message, and hands the caller a flag that it also keeps in
 * the panel's waiting list. The button's click leads to Retry, which sets the flags to true and
 * hides the panel without destroying it, so the next Show can use it again.
 */
#include "Framework/ConnectionPrompt.hpp"

#include "Framework/LocalizedText.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"

namespace Vellum {

using namespace Platform;

namespace {

SceneObject& element(Engine& engine, const char* name, SceneObject& parent, Vec2 position, Vec2 size) {
    SceneObject& object = engine.createObject(name, &parent);
    auto& rect = object.addComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

}  // namespace

ConnectionPrompt& buildConnectionPrompt(Engine& engine) {
    SceneObject& root = engine.createObject(ConnectionPrompt::kPanelName);
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortingOrder = 1000;  // above every screen and overlay
    auto& prompt = root.addComponent<ConnectionPrompt>();

    SceneObject& shade = engine.createObject("Shade", &root);
    shade.addComponent<RectTransform>().stretch();
    shade.addComponent<Image>().color = {0.1f, 0.08f, 0.07f, 0.55f};

    SceneObject& frame = element(engine, "Frame", root, {0, 0}, {440, 300});
    auto& frameImage = frame.addComponent<Image>();
    frameImage.spritePath = "Assets/Resources_moved/UI/panel_frame.png";

    auto& message = element(engine, "Message", frame, {0, 50}, {380, 120}).addComponent<Text>();
    SetText(message, ConnectionPrompt::kMessage);
    message.fontSize = 28;
    prompt.message_ = Ref<Text>(&message);

    SceneObject& button = element(engine, ConnectionPrompt::kRetryButtonName, frame, {0, -80}, {220, 76});
    auto& buttonImage = button.addComponent<Image>();
    buttonImage.spritePath = "Assets/Resources_moved/UI/button_primary.png";
    auto& retry = button.addComponent<Button>();
    retry.targetGraphic = &buttonImage;
    auto& label = element(engine, "Label", button, {0, 0}, {220, 76}).addComponent<Text>();
    SetText(label, "Common.Retry");
    label.fontSize = 30;
    label.color = {0.24f, 0.15f, 0.1f, 1};  // dark ink: white on the peach button is hard to read
    Ref<ConnectionPrompt> self(&prompt);
    // The listener holds a checked reference instead of a plain pointer, so a click does nothing
    // once the prompt is gone.
    retry.onClick.AddListener([self] {
        if (self) self->Retry();
    });

    engine.keepAcrossLoads(root);
    return prompt;
}

std::shared_ptr<bool> ConnectionPrompt::Show(Engine& engine, const std::string& message) {
    ConnectionPrompt* prompt = nullptr;
    // The search has to include inactive objects, because Retry leaves the panel deactivated. A
    // plain search would miss it and a second panel would be built.
    if (SceneObject* existing = engine.findIncludingInactive(kPanelName); existing && !existing->isDestroyed()) {
        prompt = existing->getComponent<ConnectionPrompt>();
    }
    if (!prompt) prompt = &buildConnectionPrompt(engine);
    prompt->messageKey_ = message;
    // The panel has a single text, so a later call replaces the message for those already waiting.
    if (prompt->message_) SetText(*prompt->message_, message);
    auto flag = std::make_shared<bool>(false);
    // The flag is shared between the caller and the panel, so setting it stays valid even if the
    // caller has stopped waiting and dropped its copy.
    prompt->waiting_.push_back(flag);
    prompt->sceneObject().SetActive(true);
    return flag;
}


void ConnectionPrompt::Retry() {
    Log::info("The player asked to try the connection again");
    auto waiting = std::move(waiting_);
    // A moved-from vector has no guaranteed content; clearing it makes sure that the next round
    // starts with no old flags.
    waiting_.clear();
    for (auto& flag : waiting) *flag = true;
    sceneObject().SetActive(false);
}

}  // namespace Vellum
