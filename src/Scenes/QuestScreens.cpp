/*
 * Puts the quest window, settings panel and mailbox on one canvas and wires the home column's
 * buttons to open them. The panels are built first, because the click listeners and the claim dots
 * need the objects that buildQuestScreenPanels returns. Opening quests also resets the window to
 * its daily page and rebuilds that list, while settings and mailbox are simply activated. The dots
 * are created hidden and handed to a ClaimDots component on the same canvas object.
 */
#include "Scenes/QuestScreens.hpp"

#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Layout.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Platform/UI/Toggle.hpp"
#include "Quests/ClaimDots.hpp"
#include "Quests/DailyQuestViewController.hpp"
#include "Scenes/CatCarePanels.hpp"
#include "Scenes/ScreenButtons.hpp"
#include "Scenes/Widgets.hpp"

namespace Vellum::Scenes {

using namespace Platform;

namespace {

constexpr int kQuestCanvasOrder = 300;  // above the home screen, below the reward panel
constexpr const char* kHomeArt = "Assets/Resources_moved/UI/";

std::string homeArt(const char* file) { return std::string(kHomeArt) + file; }

}  // namespace

// Creates no canvas: the caller supplies `canvasRoot`. Each pointer comes from a builder's
// reference, so all three are set on return.
QuestScreenRoots buildQuestScreenPanels(Engine& engine, SceneObject& canvasRoot, RewardController& rewards) {
    QuestScreenRoots roots;
    roots.questWindow = &buildQuestWindow(engine, canvasRoot, rewards);
    roots.settingsPanel = &buildSettingsPanel(engine, canvasRoot);
    roots.mailboxPanel = &buildMailboxPanel(engine, canvasRoot);
    return roots;
}

namespace {
// A red dot on the top right corner of `button`, named after it ("QuestButtonDot"), hidden
// until its claim is possible; it takes no touch.
SceneObject& addClaimDot(SceneObject& button, const std::string& buttonName) {
    // The positive offset pushes the 28-unit dot 6 units out past the button's top and right
    // edges.
    SceneObject& dot = Widgets::pinned(button, buttonName + "Dot", Widgets::Anchor::TopRight, {6, 6}, {28, 28});
    // Keeps a layout group on the button from moving the dot or making room for it.
    dot.addComponent<LayoutElement>().ignoreLayout = true;
    auto& image = dot.addComponent<Image>();
    image.spritePath = Widgets::theme(button).art("red_dot.png");
    image.raycastTarget = false;
    dot.SetActive(false);
    return dot;
}
}  // namespace

void buildQuestScreens(Engine& engine, SceneObject& homeSideButtons, RewardController& rewards) {
    SceneObject& screens = engine.createObject("QuestScreens");
    auto& canvas = screens.addComponent<Canvas>();
    canvas.sortingOrder = kQuestCanvasOrder;
    // The quest window, 516 by 900, leaves 24 units of this width and 60 of this height free.
    canvas.referenceResolution = {540, 960};
    QuestScreenRoots roots = buildQuestScreenPanels(engine, screens, rewards);
    buildTriggerTaskNotices(engine, screens);

    // "Quest" carries the button (the tutorial opens and closes it by that name); its
    // picture "QuestButton" is what the player taps.
    Button& quest = addHomeSideButton(engine, homeSideButtons, kQuestGate, homeArt("home_quest.png"), Key("Home.Quests"));
    SceneObject& questPicture = Widgets::filling(quest.sceneObject(), kQuestButton);
    questPicture.addComponent<Image>().spritePath = homeArt("home_quest.png");
    // The child now draws the same art, so the button's own image is made transparent rather than
    // drawn twice.
    if (auto* own = quest.sceneObject().getComponent<Image>()) own->color = {1, 1, 1, 0};
    quest.targetGraphic = questPicture.getComponent<Image>();

    // The listener keeps a Ref and tests it on every click, so a click after the window is gone
    // does nothing.
    Ref<SceneObject> window(roots.questWindow);
    quest.onClick.AddListener([window] {
        if (!window) return;
        window->SetActive(true);
        if (auto* tab = questWindowPart(*window, kDailyQuestTab)) tab->getComponent<Toggle>()->setIsOn(true);
        if (auto* page = questWindowPart(*window, kDailyQuestPanel)) {
            // The page is also activated directly, so showing it does not depend on the toggle
            // reporting a change when its tab was already on.
            page->SetActive(true);
            auto* view = page->getComponent<DailyQuestViewController>();
            // Dropping the old rows first lets each opening build from an empty list, even if the
            // window was hidden without its close button, which drops them too.
            view->DestroyDailyQuestList();
            view->DailyQuestBuilder();
        }
    });

    Ref<SceneObject> settings(roots.settingsPanel);
    addHomeSideButton(engine, homeSideButtons, kSettingsButton, homeArt("home_settings.png"), Key("Home.Settings")).onClick.AddListener([settings] {
        if (settings) settings->SetActive(true);
    });
    Ref<SceneObject> mailbox(roots.mailboxPanel);
    Button& mailboxButton = addHomeSideButton(engine, homeSideButtons, kMailboxButton, homeArt("home_mailbox.png"), Key("Home.Mail"));
    mailboxButton.onClick.AddListener([mailbox] {
        if (mailbox) mailbox->SetActive(true);
        ClaimDots::MarkMailSeen();
    });

    // The red dots: on the quest, friendship and mailbox buttons and on the quest tabs.
    auto& dots = screens.addComponent<ClaimDots>();
    dots.questDot = &addClaimDot(questPicture, kQuestButton);
    dots.mailboxDot = &addClaimDot(mailboxButton.sceneObject(), kMailboxButton);
    // The friendship button is not created here: it must already be in the column, or its dot is
    // left unset.
    if (SceneObject* friendship = homeSideButtons.findChild(kFriendshipButton)) {
        dots.friendshipDot = &addClaimDot(*friendship, kFriendshipButton);
    }
    if (roots.questWindow) {
        if (SceneObject* tab = questWindowPart(*roots.questWindow, kDailyQuestTab)) {
            dots.dailyTabDot = &addClaimDot(*tab, kDailyQuestTab);
        }
        if (SceneObject* tab = questWindowPart(*roots.questWindow, kStoryQuestTab)) {
            dots.storyTabDot = &addClaimDot(*tab, kStoryQuestTab);
        }
    }
    dots.mailboxPanel = roots.mailboxPanel;
}

}  // namespace Vellum::Scenes
