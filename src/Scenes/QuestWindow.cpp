#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Platform/Log.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectMask2D.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/ScrollRect.hpp"
#include "Platform/UI/Text.hpp"
#include "Platform/UI/Toggle.hpp"
#include "Quests/DailyQuestViewController.hpp"
#include "Quests/MainQuestViewController.hpp"
#include "Scenes/QuestScreens.hpp"
#include "Scenes/SummonWidgets.hpp"
#include "Scenes/Widgets.hpp"
#include "Summon/RewardController.hpp"

namespace Vellum::Scenes {

using namespace Platform;
using namespace SummonWidgets;

namespace {

constexpr Vec2 kWindowSize{516, 900};
constexpr Vec2 kRowSize{460, 70};
constexpr Color kMuted{0.5f, 0.4f, 0.34f, 1};
constexpr const char* kAllQuestsGraph = "Assets/FlowGraphs/AllDailyIcon.json";

std::string questArt(const char* file) { return std::string("Assets/任務系統/") + file; }

// A progress bar: the track, its fill (child 0) and "{0}/{1}" over it (child 1).
SceneObject& progressBar(Engine& engine, const char* name, SceneObject& parent, Vec2 position, Vec2 size,
                         int fontSize) {
    SceneObject& bar = element(engine, name, parent, position, size);
    bar.addComponent<Image>().spritePath = questArt("進度條底.png");
    SceneObject& fill = filling(engine, "Fill", bar);
    auto& fillImage = fill.addComponent<Image>();
    fillImage.spritePath = questArt("進度條.png");
    fillImage.type = Image::Type::Filled;
    fillImage.fillMethod = Image::FillMethod::Horizontal;
    fillImage.fillAmount = 0;
    label(engine, "Numbers", bar, {0, 0}, {size.x, size.y + 6}, std::string("0/0"), fontSize, kInk);
    return bar;
}

// One quest row; its parts by position: 0 the reward icon (its count as child 0),
// 1 the title, 2 the bar, 3 the button (its caption as child 0), 4 the claimed stamp.
SceneObject& questRowTemplate(Engine& engine, const char* name, SceneObject& parent, const char* buttonArt,
                              const char* rewardIcon) {
    SceneObject& row = element(engine, name, parent, {0, 0}, kRowSize);
    auto& rect = *row.getComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 1};
    row.addComponent<Image>().spritePath = questArt("任務列.png");
    auto& icon = picture(engine, "RewardIcon", row, {-190, 9}, {44, 44}, rewardIcon);
    icon.raycastTarget = false;
    label(engine, "Count", icon.sceneObject(), {0, -33}, {80, 20}, {}, 16, kInk);
    auto& title = label(engine, "Title", row, {-30, 13}, {236, 30}, {}, 22, kInk);
    title.alignment = TextAnchor::MiddleLeft;
    title.wrap = false;
    progressBar(engine, "Progress", row, {-30, -17}, {236, 20}, 15);
    auto& button = SummonWidgets::button(engine, "ClaimButton", row, {166, 0}, buttonArt, {}, kInk, {112, 50}, 22);
    button.sceneObject().getComponent<Image>()->spritePath = questArt("前往按鈕.png");
    auto& caption = label(engine, "Label", button.sceneObject(), {0, 2}, {100, 44}, {}, 22, kInk);
    (void)caption;
    picture(engine, "Claimed", row, {166, 0}, {66, 66}, questArt("已領取.png")).raycastTarget = false;
    row.SetActive(false);
    return row;
}

// A tab: the dark pill, the light one shown while it is on, and its label.
Toggle& tab(Engine& engine, const char* name, SceneObject& parent, Vec2 position, LocalText caption,
            ToggleGroup& group) {
    SceneObject& object = element(engine, name, parent, position, {190, 64});
    auto& back = object.addComponent<Image>();
    back.spritePath = uiArt("quest_tab_off.png");
    auto& on = picture(engine, "On", object, {0, 0}, {190, 64}, uiArt("quest_tab_on.png"));
    on.preserveAspect = false;
    on.raycastTarget = false;
    auto& text = label(engine, "Label", object, {0, -5}, {170, 50}, std::move(caption), 26);
    text.raycastTarget = false;
    auto& toggle = object.addComponent<Toggle>();
    toggle.targetGraphic = &back;
    toggle.graphic = &on;
    toggle.group = &group;
    object.addComponent<textcolor>().text = &text;
    return toggle;
}

void buildAllQuestsArea(Engine& engine, SceneObject& page, DailyQuestViewController& view) {
    SceneObject& area = element(engine, "AllDailyQuests", page, {0, 212}, {470, 130});
    area.addComponent<Image>().spritePath = questArt("任務列.png");
    SceneObject& iconObject = element(engine, kAllDailyQuestsClaimButton, area, {-178, 0}, {96, 96});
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
    if (auto* registry = engine.facility<StateBehaviourRegistry>()) {
        iconObject.addComponent<FlowGraph>().LoadFromAsset(kAllQuestsGraph, *registry);
    }
    auto& caption = label(engine, "Caption", area, {40, 38}, {340, 32}, Key("Quests.FinishAllDaily"), 24, kInk);
    caption.alignment = TextAnchor::MiddleLeft;
    SceneObject& bar = progressBar(engine, "AllDailyQuestProgress", area, {40, 4}, {340, 24}, 18);
    auto& numbers = *bar.findChild("Numbers")->getComponent<Text>();
    SceneObject& package = element(engine, "PackagePanel", area, {40, -38}, {340, 40});
    auto& contents = label(engine, "Contents", package, {0, 0}, {340, 40},
                           Key("Quests.AllDailyReward"), 15, kMuted);
    contents.alignment = TextAnchor::MiddleLeft;
    view.AllDailyIcon = &icon;
    view.AllDailyQuestProgress = bar.findChild("Fill")->getComponent<Image>();
    view.AllDailyQuestProgresseText = &numbers;
    view.PackagePanel = &package;
    view.AllDailyQuestAchieve = &area;
}

SceneObject& buildDailyPage(Engine& engine, SceneObject& frame, RewardController& rewards) {
    SceneObject& page = filling(engine, kDailyQuestPanel, frame);
    auto& view = page.addComponent<DailyQuestViewController>();
    view.rewardController = &rewards;
    buildAllQuestsArea(engine, page, view);
    // The rows go in a column under the all-quests area, the view's copies in their order.
    SceneObject& list = Widgets::pinned(page, "DailyQuestList", {0.5f, 1}, {0, -322}, {kRowSize.x, 7 * 76});
    Widgets::stack(list, Axis::Vertical, 6);
    view.view = &list;
    view.rowTemplate = &questRowTemplate(engine, "DailyQuestRowTemplate", page, "", "");
    return page;
}

SceneObject& buildStoryPage(Engine& engine, SceneObject& frame) {
    SceneObject& page = filling(engine, kStoryQuestPanel, frame);
    // The rows scroll in a column below the tabs.
    SceneObject& area = Widgets::filling(page, "StoryQuestArea", {18, 18, 172, 52});
    SceneObject& content = Widgets::scrollColumn(area, "StoryQuestViewport", "StoryQuestList", 10);
    auto& view = page.addComponent<MainQuestViewController>();
    view.view = &content;
    SceneObject& row = questRowTemplate(engine, "StoryQuestRowTemplate", page, "", questArt("水晶.png").c_str());
    // The stamp shows on claimed rows only; the button claims or points the way.
    row.children().back()->SetActive(false);
    if (auto* caption = row.children()[3]->findChild("Label")) SetText(*caption->getComponent<Text>(), "Common.Claim");
    row.children()[3]->getComponent<Image>()->spritePath = questArt("完成按鈕.png");
    view.rowTemplate = &row;
    page.SetActive(false);
    return page;
}

}  // namespace

SceneObject& buildQuestWindow(Engine& engine, SceneObject& canvasRoot, RewardController& rewards) {
    SceneObject& window = modal(engine, kQuestWindow, canvasRoot, Key("Home.Quests"), kWindowSize);
    SceneObject& frame = *window.findChild("Frame");
    auto& group = frame.addComponent<ToggleGroup>();
    Toggle& dailyTab = tab(engine, kDailyQuestTab, frame, {-100, 318}, Key("Quests.DailyTab"), group);
    Toggle& storyTab = tab(engine, kStoryQuestTab, frame, {100, 318}, Key("Quests.MainTab"), group);
    SceneObject& daily = buildDailyPage(engine, frame, rewards);
    SceneObject& story = buildStoryPage(engine, frame);
    dailyTab.SetIsOnWithoutNotify(true);

    Ref<SceneObject> dailyPage(&daily), storyPage(&story);
    dailyTab.onValueChanged.AddListener([dailyPage](bool on) {
        if (dailyPage) dailyPage->SetActive(on);
    });
    storyTab.onValueChanged.AddListener([storyPage](bool on) {
        if (storyPage) storyPage->SetActive(on);
    });

    auto& close = button(engine, kQuestCloseButton, frame, {kWindowSize.x / 2 - 44, kWindowSize.y / 2 - 44}, "button_close.png",
                         {}, kInk, {64, 64});
    Ref<SceneObject> windowRef(&window);
    Ref<DailyQuestViewController> view(daily.getComponent<DailyQuestViewController>());
    if (view) view->questWindow = &window;
    if (auto* storyView = story.getComponent<MainQuestViewController>()) {
        storyView->questWindow = &window;
        storyView->rewardController = &rewards;
    }
    close.onClick.AddListener([windowRef, view] {
        if (view) view->DestroyDailyQuestList();
        if (windowRef) windowRef->SetActive(false);
    });
    return window;
}

}  // namespace Vellum::Scenes
