#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Platform/UI/Toggle.hpp"
#include "Quests/DailyQuestViewController.hpp"
#include "Quests/MainQuestViewController.hpp"
#include "Scenes/QuestScreens.hpp"
#include "Scenes/Widgets.hpp"
#include "Summon/RewardController.hpp"

#include <algorithm>

namespace Vellum::Scenes {

using namespace Platform;
using namespace Widgets;

namespace {

constexpr Vec2 kWindowSize{516, 900};
constexpr float kRowHeight = 68;
constexpr float kRowGap = 6;
constexpr Vec2 kTabSize{190, 64};
constexpr Vec2 kRowButtonSize{112, 50};
constexpr Vec2 kStampSize{104, 50};
constexpr float kIconRoom = 78;    // a row's reward icon and its count, from the left edge
constexpr float kButtonRoom = 134;  // a row's button (or its stamp), from the right edge
constexpr const char* kAllQuestsGraph = "Assets/FlowGraphs/AllDailyIcon.json";

std::string questArt(const char* file) { return std::string("Assets/任務系統/") + file; }

// An element as wide as the column it is in, `height` tall.
SceneObject& band(SceneObject& parent, const std::string& name, float height) {
    SceneObject& object = element(parent, name, {0, height});
    preferSize(object, {0, height}).flexibleWidth = 1;
    return object;
}

// A one-line text filling `object` (a title between a row's icon and its button, the
// numbers on a bar, the word on a stamp): it shrinks to its box, then is cut with "…".
Text& lineIn(SceneObject& object, LocalText text, int size, Color colour,
             TextAnchor alignment = TextAnchor::MiddleCenter) {
    auto& t = object.addComponent<Text>();
    SetText(t, std::move(text));
    t.fontSize = size;
    t.color = colour;
    t.alignment = alignment;
    t.raycastTarget = false;
    t.wrap = false;
    t.fit = TextFit::Shrink;
    t.minFontSize = std::max(10, size * 2 / 3);
    return t;
}

// A progress bar: the track, its fill (child 0) and "{0}/{1}" over it (child 1).
SceneObject& progressBar(SceneObject& bar, int fontSize) {
    bar.addComponent<Image>().spritePath = questArt("進度條底.png");
    auto& fill = filling(bar, "Fill").addComponent<Image>();
    fill.spritePath = questArt("進度條.png");
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillAmount = 0;
    fill.raycastTarget = false;
    lineIn(filling(bar, "Numbers", {4, 4, -3, -3}), std::string("0/0"), fontSize, theme(bar).ink);
    return bar;
}

// One quest row, as wide as its list. The views find its parts by position: 0 the reward
// icon (its count under it, child 0), 1 the title, 2 the bar, 3 the button (its caption,
// child 0), 4 the claimed stamp in the button's place (its word, child 0). The title and
// the bar take the width between the icon and the button.
SceneObject& questRowTemplate(SceneObject& parent, const char* name, const std::string& rewardIcon) {
    const Theme& t = theme(parent);
    SceneObject& row = band(parent, name, kRowHeight);
    row.addComponent<Image>().spritePath = questArt("任務列.png");

    auto& icon = picture(row, "RewardIcon", rewardIcon, {44, 44});
    pin(icon.sceneObject(), Anchor::Left, {(kIconRoom - 44) / 2 + 2, 9});
    SceneObject& count = pinned(icon.sceneObject(), "Count", Anchor::Bottom, {0, -19}, {kIconRoom - 10, 19});
    lineIn(count, {}, t.type.small - 1, t.ink);

    lineIn(filling(row, "Title", {kIconRoom, kButtonRoom, 6, kRowHeight / 2 + 2}), {}, t.type.caption + 2, t.ink,
           TextAnchor::MiddleLeft)
        .fit = TextFit::CutEnd;
    progressBar(filling(row, "Progress", {kIconRoom, kButtonRoom, kRowHeight / 2 + 4, 12}), t.type.small - 2);

    Button& go = button(row, "ClaimButton", {}, ButtonArt::Primary, kRowButtonSize);
    go.sceneObject().getComponent<Image>()->spritePath = questArt("前往按鈕.png");
    pin(go.sceneObject(), Anchor::Right, {-12, 2});

    // Plain art; the word is a text, in the player's language.
    auto& stamp = picture(row, "Claimed", questArt("已領取.png"), kStampSize);
    stamp.preserveAspect = false;
    pin(stamp.sceneObject(), Anchor::Right, {-16, 2});
    lineIn(filling(stamp.sceneObject(), "ClaimedText", {12, 12, 6, 8}), Key("Common.Claimed"), t.type.caption, t.warning);
    row.SetActive(false);
    return row;
}

// A tab: the dark pill, the light one shown while it is on, and its label.
Toggle& tab(SceneObject& parent, const char* name, LocalText caption, ToggleGroup& group) {
    const Theme& t = theme(parent);
    SceneObject& object = element(parent, name, kTabSize);
    fixedSize(object, kTabSize);
    auto& back = object.addComponent<Image>();
    back.spritePath = t.art("quest_tab_off.png");
    auto& on = filling(object, "On").addComponent<Image>();
    on.spritePath = t.art("quest_tab_on.png");
    on.raycastTarget = false;
    // The pill's shadow is at its bottom: the caption sits a little above the middle.
    Text& text = lineIn(filling(object, "Label", {14, 14, 12, 8}), std::move(caption), t.type.body, t.ink);
    auto& toggle = object.addComponent<Toggle>();
    toggle.targetGraphic = &back;
    toggle.graphic = &on;
    toggle.group = &group;
    object.addComponent<textcolor>().text = &text;
    return toggle;
}

// The all-quests quest: its gift (the claim button), what it asks, its bar and what it gives.
void buildAllQuestsArea(SceneObject& page, DailyQuestViewController& view) {
    const Theme& t = theme(page);
    SceneObject& area = band(page, "AllDailyQuests", 130);
    area.addComponent<Image>().spritePath = questArt("任務列.png");
    stack(area, Axis::Horizontal, t.gap, {14, 18, 12, 16}, TextAnchor::MiddleLeft).stretchAcross = false;

    SceneObject& iconObject = element(area, kAllDailyQuestsClaimButton, {96, 96});
    auto& icon = iconObject.addComponent<Image>();
    icon.spritePath = questArt("每日禮包.png");
    icon.preserveAspect = true;
    auto& button = iconObject.addComponent<Button>();
    button.targetGraphic = &icon;
    button.interactable = false;
    Ref<DailyQuestViewController> controller(&view);
    button.onClick.AddListener([controller] {
        if (controller) controller->GetDailyReward();
    });
    if (auto* registry = page.engine().facility<StateBehaviourRegistry>()) {
        iconObject.addComponent<FlowGraph>().LoadFromAsset(kAllQuestsGraph, *registry);
    }

    SceneObject& about = element(area, "About", {});
    flexible(about, 1, 0);
    stack(about, Axis::Vertical, 4, {}, TextAnchor::MiddleLeft);
    Text& caption = lineLabel(about, "Caption", Key("Quests.FinishAllDaily"), TextStyle::Body);
    caption.alignment = TextAnchor::MiddleLeft;
    preferSize(caption.sceneObject(), {0, 30});
    SceneObject& bar = band(about, "AllDailyQuestProgress", 24);
    progressBar(bar, t.type.small);
    SceneObject& package = band(about, "PackagePanel", 40);
    Text& contents = label(package, "Contents", Key("Quests.AllDailyReward"), TextStyle::Small, t.muted);
    contents.sceneObject().getComponent<RectTransform>()->stretch();
    contents.alignment = TextAnchor::MiddleLeft;
    contents.fontSize = t.type.small - 2;
    contents.fit = TextFit::Shrink;
    contents.minFontSize = 11;

    view.AllDailyIcon = &icon;
    view.AllDailyQuestProgress = bar.findChild("Fill")->getComponent<Image>();
    view.AllDailyQuestProgresseText = bar.findChild("Numbers")->getComponent<Text>();
    view.PackagePanel = &package;
    view.AllDailyQuestAchieve = &area;
}

// The daily page: the all-quests area over the seven rows (which scroll, should they not fit).
SceneObject& buildDailyPage(SceneObject& pages, RewardController& rewards) {
    SceneObject& page = column(pages, kDailyQuestPanel, theme(pages).gap);
    auto& view = page.addComponent<DailyQuestViewController>();
    view.rewardController = &rewards;
    buildAllQuestsArea(page, view);
    view.view = &scrollColumn(page, "DailyQuestViewport", "DailyQuestList", kRowGap, {0, 0, 0, 4});
    view.rowTemplate = &questRowTemplate(pages, "DailyQuestRowTemplate", "");
    return page;
}

SceneObject& buildStoryPage(SceneObject& pages) {
    SceneObject& page = column(pages, kStoryQuestPanel);
    SceneObject& content = scrollColumn(page, "StoryQuestViewport", "StoryQuestList", kRowGap, {0, 0, 0, 4});
    auto& view = page.addComponent<MainQuestViewController>();
    view.view = &content;
    SceneObject& row = questRowTemplate(pages, "StoryQuestRowTemplate", questArt("水晶.png"));
    // The stamp shows on claimed rows only; the button claims or points the way.
    row.children().back()->SetActive(false);
    if (auto* caption = row.children()[3]->findChild("Label")) SetText(*caption->getComponent<Text>(), "Common.Claim");
    row.children()[3]->getComponent<Image>()->spritePath = questArt("完成按鈕.png");
    view.rowTemplate = &row;
    page.SetActive(false);
    return page;
}

SceneObject* findBelow(SceneObject& object, std::string_view name) {
    for (SceneObject* child : object.children()) {
        if (child->name() == name) return child;
        if (SceneObject* found = findBelow(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

SceneObject* questWindowPart(SceneObject& window, std::string_view name) { return findBelow(window, name); }

SceneObject& buildQuestWindow(Engine& engine, SceneObject& canvasRoot, RewardController& rewards) {
    (void)engine;
    Modal window = modal(canvasRoot, kQuestWindow, Key("Home.Quests"), kWindowSize);
    auto& group = window.frame.addComponent<ToggleGroup>();
    SceneObject& tabs = row(window.body, "Tabs", 20);
    fixedSize(tabs, {0, kTabSize.y}).flexibleWidth = 1;
    Toggle& dailyTab = tab(tabs, kDailyQuestTab, Key("Quests.DailyTab"), group);
    Toggle& storyTab = tab(tabs, kStoryQuestTab, Key("Quests.MainTab"), group);
    // The two pages share the room under the tabs; one shows at a time.
    SceneObject& pages = element(window.body, "Pages", {});
    flexible(pages, 1, 1);
    SceneObject& daily = buildDailyPage(pages, rewards);
    SceneObject& story = buildStoryPage(pages);
    dailyTab.SetIsOnWithoutNotify(true);

    Ref<SceneObject> dailyPage(&daily), storyPage(&story);
    dailyTab.onValueChanged.AddListener([dailyPage](bool on) {
        if (dailyPage) dailyPage->SetActive(on);
    });
    storyTab.onValueChanged.AddListener([storyPage](bool on) {
        if (storyPage) storyPage->SetActive(on);
    });

    Button& close = closeButton(window, kQuestCloseButton);
    Ref<DailyQuestViewController> view(daily.getComponent<DailyQuestViewController>());
    if (view) view->questWindow = &window.root;
    if (auto* storyView = story.getComponent<MainQuestViewController>()) {
        storyView->questWindow = &window.root;
        storyView->rewardController = &rewards;
    }
    close.onClick.AddListener([view] {
        if (view) view->DestroyDailyQuestList();
    });
    return window.root;
}

}  // namespace Vellum::Scenes
