/*
 * Builds two kinds of screen button: a back button that finishes the screen on click, and side
 * buttons stacked in a column on the home screen. The back button carries its own navigator
 * component and is wired here, while a side button is returned without a listener. The column
 * keeps no counter, since a new button's position comes from the number of children already there.
 */
#include "Scenes/ScreenButtons.hpp"

#include "GameFlowSystem/BottomNavigator.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/UiParts.hpp"

namespace Vellum::Scenes {

using namespace Platform;

namespace {

constexpr float kSideButtonSize = 76;
constexpr float kSideSlot = 104;  // button, caption and a gap

}  // namespace

Button& addBackButton(Engine& engine, SceneObject& canvasRoot, const std::string& name) {
    Button& button = Ui::pictureButton(engine, name, canvasRoot, {0, 1}, {54, -54}, {80, 80}, Ui::uiArt("arrow_left.png"));
    auto& navigator = button.sceneObject().addComponent<GameFlowSystem::BottomNavigator>();
    // The listener holds a handle, not the reference, and tests it before the call.
    Ref<GameFlowSystem::BottomNavigator> target(&navigator);
    button.onClick.AddListener([target] {
        if (target) target->SceneFinish();
    });
    return button;
}

Button& addHomeSideButton(Engine& engine, SceneObject& homeSideButtons, const std::string& name,
                          const std::string& iconPath, const std::string& caption) {
    // Read before the button is created, or it would count itself; a child of any kind takes a
    // slot.
    const auto slot = static_cast<float>(homeSideButtons.childCount());
    // Measured down from the column's top edge: slot 0 gives -38 - 14 = -52, slot 1 gives -156,
    // slot 2 gives -260.
    const float y = -kSideButtonSize / 2 - 14 - slot * kSideSlot;
    Button& button =
        Ui::pictureButton(engine, name, homeSideButtons, {0.5f, 1}, {0, y}, {kSideButtonSize, kSideButtonSize}, iconPath);
    // A soft pill under the caption keeps it readable over the room's pictures.
    SceneObject& backing = Ui::element(engine, "CaptionBacking", button.sceneObject(), {0.5f, 0}, {0, -12}, {72, 26});
    auto& pill = backing.addComponent<Image>();
    pill.spritePath = Ui::uiArt("counter_pill.png");
    pill.raycastTarget = false;
    Text& text = Ui::label(engine, "Caption", backing, {0.5f, 0.5f}, {0, 1}, {96, 26}, caption, 18);
    text.color = Ui::kInk;
    text.fit = TextFit::Shrink;
    return button;
}

}  // namespace Vellum::Scenes
