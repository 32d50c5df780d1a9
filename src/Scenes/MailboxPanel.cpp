/*
 * Builds the mailbox window: a clipped list that scrolls up and down, a hidden card to copy for
 * each mail, a notice for an empty box and a close button. MailboxViewController on the panel
 * receives the list, the card and the notice; the builder itself adds no mail. Closing only
 * deactivates the panel, so the same one can be shown again.
 */
#include "Account/MailboxViewController.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectMask2D.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/ScrollRect.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/QuestScreens.hpp"
#include "Scenes/SummonWidgets.hpp"

namespace Vellum::Scenes {

using namespace Platform;
using namespace SummonWidgets;

namespace {

constexpr Vec2 kPanelSize{500, 820};
constexpr Vec2 kCardSize{440, 200};
constexpr Color kMuted{0.5f, 0.4f, 0.34f, 1};

// One mail: its title (child 0), its dates (child 1) and its text (child 2).
SceneObject& mailCardTemplate(Engine& engine, SceneObject& parent) {
    SceneObject& card = element(engine, "MailCardTemplate", parent, {0, 0}, kCardSize);
    auto& rect = *card.getComponent<RectTransform>();
    // Anchors and pivot at the top centre make a card's position count from the list's upper edge:
    // at y 0 the card's top touches it, at -200 it sits one card lower.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 1};
    card.addComponent<Image>().spritePath = uiArt("mail_card.png");
    // Keep the order of the three labels below, since it decides their child numbers.
    auto& title = label(engine, "Title", card, {-10, 64}, {380, 36}, "", 26);
    title.alignment = TextAnchor::MiddleLeft;
    title.wrap = false;
    auto& dates = label(engine, "Dates", card, {0, 32}, {400, 24}, "", 17, kMuted);
    dates.alignment = TextAnchor::MiddleLeft;
    auto& content = label(engine, "Content", card, {0, -38}, {400, 112}, "", 20);
    content.alignment = TextAnchor::UpperLeft;
    card.SetActive(false);
    return card;
}

}  // namespace

SceneObject& buildMailboxPanel(Engine& engine, SceneObject& canvasRoot) {
    SceneObject& panel = modal(engine, kMailboxPanel, canvasRoot, "信箱", kPanelSize);
    // Everything visible goes into the child that modal must have created under the name "Frame".
    SceneObject& frame = *panel.findChild("Frame");
    // The viewport is 460 wide for cards of 440, which leaves 10 on each side.
    SceneObject& viewport = element(engine, "MailViewport", frame, {0, -40}, {kCardSize.x + 20, 640});
    viewport.addComponent<Image>().color = {1, 1, 1, 0.01f};  // catches drags between the cards
    viewport.addComponent<RectMask2D>();
    SceneObject& content = element(engine, "MailList", viewport, {0, 0}, {kCardSize.x, 0});
    auto& contentRect = *content.getComponent<RectTransform>();
    // Pinned at its top, the list grows downwards from the viewport's upper edge; it starts with
    // no height.
    contentRect.anchorMin = contentRect.anchorMax = contentRect.pivot = {0.5f, 1};
    auto& scroll = viewport.addComponent<ScrollRect>();
    scroll.content = &contentRect;
    scroll.horizontal = false;

    auto& view = panel.addComponent<MailboxViewController>();
    view.view = &content;
    // The template hangs under the frame, not the list, so it never counts among the list's
    // children.
    view.cardTemplate = &mailCardTemplate(engine, frame);
    auto& empty = label(engine, "MailboxEmpty", frame, {0, 0}, {400, 40}, "目前沒有信件", 26, kMuted);
    // Hidden at first, so the window does not claim to be empty before the controller has a say.
    empty.sceneObject().SetActive(false);
    view.emptyText = &empty;

    Ref<SceneObject> panelRef(&panel);
    // The offsets come to 206 and 366, so the 64-wide button keeps 12 from the frame's top and
    // right edges.
    button(engine, kMailboxCloseButton, frame, {kPanelSize.x / 2 - 44, kPanelSize.y / 2 - 44}, "button_close.png", "",
           kInk, {64, 64})
        .onClick.AddListener([panelRef] {
            if (panelRef) panelRef->SetActive(false);
        });
    return panel;
}

}  // namespace Vellum::Scenes
