/*
 * Lays out the mailbox window: a modal with a scrolling column for the mails, a hidden card that
 * is the pattern for one mail, and a hidden line for an empty mailbox. buildMailboxPanel fills in
 * no mail itself; it hands the list, the card and the line to the MailboxViewController on the
 * window's root. The card's parts are built in a fixed order, because they are told apart by their
 * child number.
 */
#include "Account/MailboxViewController.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/QuestScreens.hpp"
#include "Scenes/Widgets.hpp"

namespace Vellum::Scenes {

using namespace Platform;
using namespace Widgets;

namespace {

constexpr float kCardWidth = 440;
constexpr float kStarRoom = 44;  // the card's art has a star in its top right corner

// One mail: its title (child 0), its dates (child 1), its text (child 2) and, for a mail
// that gives something, a row of what it gives and the claim button (child 3), one under
// another; the card grows with a long text.
SceneObject& mailCardTemplate(SceneObject& parent) {
    const Theme& t = theme(parent);
    SceneObject& card = element(parent, "MailCardTemplate", {kCardWidth, 200});
    card.addComponent<Image>().spritePath = t.art(t.cardArt);
    auto& box = stack(card, Axis::Vertical, 6, {20, 20, 16, 22}, TextAnchor::UpperLeft);
    box.stretchAcross = false;
    card.addComponent<LayoutElement>().minHeight = 200;
    // The width between the side paddings of 20: 440 - 40 = 400. The title gives up another 44 for
    // the star and gets 356.
    const float inside = kCardWidth - 40;
    Text& title = lineLabel(card, "Title", {}, TextStyle::Heading);
    title.alignment = TextAnchor::MiddleLeft;
    title.fit = TextFit::CutEnd;
    preferSize(title.sceneObject(), {inside - kStarRoom, 38});
    Text& dates = lineLabel(card, "Dates", {}, TextStyle::Small, t.muted);
    dates.alignment = TextAnchor::MiddleLeft;
    preferSize(dates.sceneObject(), {inside, 24});
    Text& content = label(card, "Content", {}, TextStyle::Caption);
    content.alignment = TextAnchor::UpperLeft;
    // Only the width is set, so the height can follow the number of wrapped lines.
    auto& contentSize = content.sceneObject().addComponent<LayoutElement>();
    contentSize.preferredWidth = inside;
    SceneObject& rewards = element(card, "Rewards", {inside, 64});
    stack(rewards, Axis::Horizontal, t.gap, {}, TextAnchor::MiddleLeft).stretchAcross = false;
    Text& gives = lineLabel(rewards, "Gives", {}, TextStyle::Body);
    gives.alignment = TextAnchor::MiddleLeft;
    // What the claim button (150) and one gap leave of the row, so the three together fill it
    // exactly.
    preferSize(gives.sceneObject(), {inside - 150 - t.gap, 44});
    button(rewards, "MailClaimButton", Key("Common.Claim"), ButtonArt::Primary, {150, 60});
    rewards.SetActive(false);
    card.SetActive(false);
    return card;
}

}  // namespace

SceneObject& buildMailboxPanel(Engine& engine, SceneObject& canvasRoot) {
    (void)engine;
    Modal panel = modal(canvasRoot, kMailboxPanel, Key("Home.Mail"), {500, 820});
    SceneObject& list = scrollColumn(panel.body, "MailViewport", "MailList", 12, Padding::symmetric(0, 4));

    auto& view = panel.root.addComponent<MailboxViewController>();
    view.view = &list;
    // The template hangs on the frame and not in the list, so it is never one of the list's own
    // cards.
    view.cardTemplate = &mailCardTemplate(panel.frame);
    // A sibling of the list, so it takes no place in the column of cards.
    Text& empty = lineLabel(*list.parent(), "MailboxEmpty", Key("Mail.Empty"), TextStyle::Heading, theme(canvasRoot).muted);
    preferSize(empty.sceneObject(), {400, 40});
    empty.sceneObject().getComponent<RectTransform>()->sizeDelta = {400, 40};
    empty.sceneObject().SetActive(false);
    view.emptyText = &empty;
    closeButton(panel, kMailboxCloseButton);
    return panel.root;
}

}  // namespace Vellum::Scenes
