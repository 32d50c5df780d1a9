#pragma once

#include "Framework/LocalizedText.hpp"
#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Summon/GachaModel.hpp"

#include <string>
#include <vector>

namespace Vellum::Platform {
class Text;
}

// The odds panel: every reward of the month with the chance one draw really gives it
// (worked out from the weights and the draw's range), and the guarantee rule, shown
// before the player pays.
class GachaOddsView : public Vellum::Platform::Component {
public:
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> panel;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> rowContainer;
    // A row: child 0 the reward's picture, child 1 its label, child 2 its chance.
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> rowTemplate;
    Vellum::Platform::Ref<Vellum::Platform::Text> ruleText;

    // Opens the panel on `rewards` (entry 0 the grand prize).
    void Open(const std::vector<GachaModel>& rewards);
    void Close();

    // One row of the panel: a label and the chance as shown ("1.01%").
    struct Line {
        Vellum::LocalText label;
        std::string chance;
        std::string picture;
    };
    static std::vector<Line> lines(const std::vector<GachaModel>& rewards);
    // The chance one draw gives each reward, as shown ("1.01%"); one more entry at the end
    // for no reward at all. The featured board shows the same figures.
    static std::vector<std::string> chanceTexts(const std::vector<GachaModel>& rewards);
    static Vellum::LocalText guaranteeRule(const std::vector<GachaModel>& rewards);

private:
    std::vector<Vellum::Platform::Ref<Vellum::Platform::SceneObject>> rows_;
};
