/*
 * Watches the trigger-task counters and slides a notice in when one hits a milestone, and keeps
 * the story panel's cat picture matched to the cat's name. Both are polled in Update: other code
 * changes Variable and PlotCatNumber, and the next frame reacts. A notice's number ties together
 * its flag in ItemMoveF, its picture in PlotItems and its text key. ATKmanager, also here, loads
 * its own table and sets its starting values.
 */
#include "Quests/EasterEggs.hpp"

#include "Framework/LocalizedText.hpp"
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Log.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"

#include <algorithm>

using namespace Vellum::Platform;

namespace {

constexpr const char* kItemMove = "ItemMove";

struct Milestone {
    // A pointer to member, so one loop can test different counters of the same Variable.
    std::int32_t Vellum::TriggerTaskVariable::*finish;
    std::int32_t reached;
    int notice;
};

// Each notice and the completion count that brings it, in the order they are tested.
constexpr Milestone kMilestones[] = {
    {&Vellum::TriggerTaskVariable::CollectCatFinish, 11, 0},
    {&Vellum::TriggerTaskVariable::DessertClearFinish, 5, 1},
    {&Vellum::TriggerTaskVariable::ClicksFinish, 1, 2},
    {&Vellum::TriggerTaskVariable::ClicksFinish, 3, 3},
    {&Vellum::TriggerTaskVariable::ClicksFinish, 4, 4},
    {&Vellum::TriggerTaskVariable::FeedTimesFinish, 3, 5},
    {&Vellum::TriggerTaskVariable::YummyTimesFinish, 3, 6},
    {&Vellum::TriggerTaskVariable::IntareTimesFinish, 2, 7},
    {&Vellum::TriggerTaskVariable::IntareTimesFinish, 3, 8},
    {&Vellum::TriggerTaskVariable::RechargeFinish, 3, 9},
    {&Vellum::TriggerTaskVariable::RechargeFinish, 4, 10},
};

}  // namespace

const std::vector<std::string>& EasterEggs::StoryCatNames() {
    static const std::vector<std::string> kNames = {
        "國王", "喵鈴", "晴信", "風尋", "小凜", "帝雷", "熊本", "米粥", "小櫻", "布丁", "奶茶", "可可", "團子",
        "麻糬", "栗子", "小虎", "月見", "雪球", "黑糖", "芝麻", "橘子", "咖哩", "海苔", "星宇", "花捲", "豆花",
        "蜜柑", "棉花", "拿鐵", "伊拉", "阿福", "小雨", "琥珀", "審判之星", "魅影", "樂祈", "小滴", "光翼",
    };
    return kNames;
}

// An empty name also gives 38, the picture after those of the named cats: 國王 is 0 and 光翼 is 37.
int EasterEggs::StoryCatIndex(const std::string& name) {
    const auto& names = StoryCatNames();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? kUnknownStoryCat : static_cast<int>(it - names.begin());
}

void EasterEggs::Awake() {
    if (Loading) Loading->SetActive(true);
}

void EasterEggs::Start() { table_.LoadResource(kTable); }

RectTransform* EasterEggs::noticeRect() const {
    return PlotItem ? PlotItem->sceneObject().getComponent<RectTransform>() : nullptr;
}

void EasterEggs::showNotice(int notice) {
    // Leaves before the flag is set, so without an image the notice stays due and is tried again
    // next frame.
    if (!PlotItem) return;
    PlotItem->sceneObject().SetActive(true);
    // Back on the screen: the slide starts from its own side when the graph takes it.
    if (auto* rect = noticeRect(); rect && rect->anchoredPosition.x <= kNoticeGoneX) rect->anchoredPosition.x = 0;
    // Marks the notice as shown; Update skips it from then on.
    Variable.ItemMoveF[static_cast<std::size_t>(notice)] = true;
    if (notice < static_cast<int>(PlotItems.size())) PlotItem->spritePath = PlotItems[static_cast<std::size_t>(notice)];
    PlotItem->sprite.reset();
    if (PlotItemTitle) Vellum::SetText(*PlotItemTitle, "TriggerTask.Notice" + std::to_string(notice));
    if (PlotItemGraph) PlotItemGraph->SetBool(kItemMove, true);
}

void EasterEggs::Update() {
    // A notice that slid away keeps its position, so this holds every frame until showNotice moves
    // it back to 0. Without that move a new notice would be hidden here on the next frame.
    if (auto* rect = noticeRect(); rect && rect->anchoredPosition.x <= kNoticeGoneX) {
        rect->sizeDelta = {150, 150};
        if (PlotItemGraph) PlotItemGraph->SetBool(kItemMove, false);
        PlotItem->sceneObject().SetActive(false);
    }
    for (const auto& milestone : kMilestones) {
        if (Variable.ItemMoveF[static_cast<std::size_t>(milestone.notice)]) continue;
        // The count must match exactly: ClicksFinish at 3 brings notice 3, at 4 notice 4, and at 2
        // none.
        if (Variable.*milestone.finish != milestone.reached) continue;
        showNotice(milestone.notice);
        if (milestone.notice == 0) {
            // Notice 0 is wider; the size returns to 150 by 150 once it has left the screen.
            if (auto* rect = noticeRect()) rect->sizeDelta = {350, 150};
        }
        if (milestone.notice == 2) Log::info("DO");
    }
    if (PlotCat) {
        const int k = StoryCatIndex(PlotCatNumber);
        // The path is compared first so the sprite is dropped only when the cat changes, not every
        // frame. With too few pictures the old one stays.
        if (k < static_cast<int>(PlotCats.size()) && PlotCat->spritePath != PlotCats[static_cast<std::size_t>(k)]) {
            PlotCat->spritePath = PlotCats[static_cast<std::size_t>(k)];
            PlotCat->sprite.reset();
        }
    }
    // Closing the panel forgets the cat, so a name must be set again for the next story.
    if (Plot && !Plot->activeSelf()) PlotCatNumber.clear();
}

void ATKmanager::Start() {
    table_.LoadResource(kTable);
    // The five entries are created as 0 and start at 1.
    std::fill(AtkOperation.begin(), AtkOperation.end(), 1);
}
