#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Quests/CsvTable.hpp"
#include "Quests/TriggerTasks.hpp"

#include <string>
#include <vector>

namespace Vellum::Platform {
class FlowGraph;
class Image;
class RectTransform;
class Text;
}  // namespace Vellum::Platform

// The trigger tasks: counters per category, and a notice that slides across the
// screen the first time a milestone of them is reached. Also shows the picture of the
// story cat named in `PlotCatNumber` on the story panel.
class EasterEggs : public Vellum::Platform::Component {
public:
    static constexpr const char* kTable = "csv/觸發任務";
    static constexpr int kNotices = 11;
    static constexpr float kNoticeGoneX = -624;  // the slide has carried it off the screen
    static constexpr int kUnknownStoryCat = 38;

    // The 38 story cats, by the position of their picture in `PlotCats`.
    static const std::vector<std::string>& StoryCatNames();
    // The position in `PlotCats` of a story cat's picture (38 for any other name).
    static int StoryCatIndex(const std::string& name);

    Vellum::TriggerTaskVariable Variable;

    // The notice: an image with a flow graph whose boolean "ItemMove" slides it out.
    Vellum::Platform::Ref<Vellum::Platform::Image> PlotItem;
    Vellum::Platform::Ref<Vellum::Platform::FlowGraph> PlotItemGraph;
    std::vector<std::string> PlotItems;  // the notices' pictures (plain art)
    // The notice's words, over its picture ("TriggerTask.Notice{n}" of the text table).
    Vellum::Platform::Ref<Vellum::Platform::Text> PlotItemTitle;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> Plot;
    Vellum::Platform::Ref<Vellum::Platform::Image> PlotCat;
    std::vector<std::string> PlotCats;  // 39 pictures: the story cats, then one for anyone else
    std::string PlotCatNumber;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> Loading;

    const Vellum::CsvTable& Table() const { return table_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void showNotice(int notice);
    Vellum::Platform::RectTransform* noticeRect() const;

    Vellum::CsvTable table_;
};

// Keeps the cat upgrade-point table ("csv/貓咪升階積分").
class ATKmanager : public Vellum::Platform::Component {
public:
    static constexpr const char* kTable = "csv/貓咪升階積分";

    std::vector<std::int32_t> AtkOperation = std::vector<std::int32_t>(5);
    std::int32_t Atk = 0;
    std::int32_t AtkLV = 0;
    std::int32_t AllAtk = 0;

    const Vellum::CsvTable& Table() const { return table_; }

protected:
    void Start() override;

private:
    Vellum::CsvTable table_;
};
