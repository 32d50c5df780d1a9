/*
 * Builds the object tree for the quest notices and the story panel, and wires it into one
 * EasterEggs component. That component sits on the "TriggerTasks" root and receives pointers to
 * the notice, its title, its flow graph, the plot panel and the cat picture, along with two lists
 * of image paths. Both the notice and the plot panel are left inactive. The caller gets the
 * EasterEggs component back.
 */
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Quests/EasterEggs.hpp"
#include "Scenes/QuestScreens.hpp"
#include "Scenes/Widgets.hpp"

namespace Vellum::Scenes {

using namespace Platform;
using namespace Widgets;

namespace {

constexpr const char* kNoticeGraph = "Assets/FlowGraphs/PlotItemNotice.json";

}  // namespace

EasterEggs& buildTriggerTaskNotices(Engine& engine, SceneObject& canvasRoot) {
    SceneObject& root = filling(canvasRoot, "TriggerTasks");
    auto& eggs = root.addComponent<EasterEggs>();
    root.addComponent<ATKmanager>();

    // The notice rises a little above the middle of the screen.
    auto& notice = picture(root, "PlotItem", "", {150, 150});
    // `pin` moves the pivot together with the anchor, so the notice's own centre lands 120 above
    // the centre of the root.
    pin(notice.sceneObject(), Anchor::Centre, {0, 120});
    // The graph needs the registry to load its states. Without that facility no FlowGraph is added
    // and PlotItemGraph is not assigned here, so code that uses it must allow for a notice without
    // a graph.
    if (auto* registry = engine.facility<StateBehaviourRegistry>()) {
        eggs.PlotItemGraph = &notice.sceneObject().addComponent<FlowGraph>();
        eggs.PlotItemGraph->LoadFromAsset(kNoticeGraph, *registry);
    }
    // Its words over the plain art, right of the star, whatever width the notice has.
    auto& title = lineLabel(notice.sceneObject(), "PlotItemTitle", LocalText(), TextStyle::Body);
    if (auto* rect = title.sceneObject().getComponent<RectTransform>()) {
        // With anchors apart and a zero sizeDelta, the title's box is a share of the notice: at
        // 150 x 150 it is 0.56 x 150 = 84 wide and 0.8 x 150 = 120 high, and it follows when the
        // notice is resized.
        rect->anchorMin = {0.4f, 0.1f};
        rect->anchorMax = {0.96f, 0.9f};
        rect->sizeDelta = {0, 0};
        rect->anchoredPosition = {0, 0};
    }
    eggs.PlotItemTitle = &title;
    notice.sceneObject().SetActive(false);
    eggs.PlotItem = &notice;
    // The position in the list equals the number in the file name, so PlotItems[2] is
    // notice_2.png. The images must exist for 0 up to kNotices - 1.
    for (int i = 0; i < EasterEggs::kNotices; ++i) {
        eggs.PlotItems.push_back("Assets/Resources_moved/EasterEggs/notice_" + std::to_string(i) + ".png");
    }

    // The story panel with its cat; hidden until a story is told.
    SceneObject& plot = element(root, "Plot", {420, 420});
    plot.addComponent<Image>().spritePath = theme(root).art(theme(root).panelFrame);
    eggs.PlotCat = &picture(plot, "PlotCat", "", {300, 300});
    for (const auto& name : EasterEggs::StoryCatNames()) {
        eggs.PlotCats.push_back("Assets/Resources_moved/頭貼/" + name + ".png");
    }
    // The teacher comes after the story cats, so its index equals the number of names
    // StoryCatNames gives. Adding it earlier would shift the cats away from their places in that
    // list.
    eggs.PlotCats.push_back("Assets/Resources_moved/Tutorial/teacher.png");
    plot.SetActive(false);
    eggs.Plot = &plot;
    return eggs;
}

}  // namespace Vellum::Scenes
