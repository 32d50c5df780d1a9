/*
 * Prepares what the EasterEggs component shows: a small notice picture with its own flow graph,
 * and a framed story panel with a cat picture. Both pictures start without art and both parts
 * start hidden; the component receives pointers to them and lists of sprite paths.
 */
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Quests/EasterEggs.hpp"
#include "Scenes/QuestScreens.hpp"
#include "Scenes/SummonWidgets.hpp"

namespace Vellum::Scenes {

using namespace Platform;
using namespace SummonWidgets;

namespace {

constexpr const char* kNoticeGraph = "Assets/FlowGraphs/PlotItemNotice.json";

}  // namespace

EasterEggs& buildTriggerTaskNotices(Engine& engine, SceneObject& canvasRoot) {
    SceneObject& root = filling(engine, "TriggerTasks", canvasRoot);
    auto& eggs = root.addComponent<EasterEggs>();
    root.addComponent<ATKmanager>();

    auto& notice = picture(engine, "PlotItem", root, {0, 120}, {150, 150}, "");
    // Lets presses pass through the notice to whatever lies beneath it.
    notice.raycastTarget = false;
    // Without a registry no graph is added and PlotItemGraph keeps its initial value.
    if (auto* registry = engine.facility<StateBehaviourRegistry>()) {
        eggs.PlotItemGraph = &notice.sceneObject().addComponent<FlowGraph>();
        eggs.PlotItemGraph->LoadFromAsset(kNoticeGraph, *registry);
    }
    notice.sceneObject().SetActive(false);
    eggs.PlotItem = &notice;
    // The list index equals the number in the file name: entry 0 is notice_0.png.
    for (int i = 0; i < EasterEggs::kNotices; ++i) {
        eggs.PlotItems.push_back("Assets/Resources_moved/EasterEggs/notice_" + std::to_string(i) + ".png");
    }

    // The story panel with its cat; hidden until a story is told.
    SceneObject& plot = element(engine, "Plot", root, {0, 0}, {420, 420});
    plot.addComponent<Image>().spritePath = uiArt("panel_frame.png");
    eggs.PlotCat = &picture(engine, "PlotCat", plot, {0, 0}, {300, 300}, "");
    for (const auto& name : EasterEggs::StoryCatNames()) {
        eggs.PlotCats.push_back("Assets/Resources_moved/頭貼/" + name + ".png");
    }
    // Must stay last: the cats keep the same indexes as in StoryCatNames, and the teacher's index
    // equals the number of names.
    eggs.PlotCats.push_back("Assets/Resources_moved/Tutorial/teacher.png");
    plot.SetActive(false);
    eggs.Plot = &plot;
    return eggs;
}

}  // namespace Vellum::Scenes
