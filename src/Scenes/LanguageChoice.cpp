#include "Scenes/LanguageChoice.hpp"

#include "Framework/Localization.hpp"
#include "Framework/LocalizedText.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/UIEvent.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/Widgets.hpp"

#include <string>
#include <vector>

namespace Vellum::Scenes {

using namespace Platform;

namespace {

// Marks the button of the language in force: the primary picture for it, the plain one for the other.
class LanguageChoiceRow : public Component {
public:
    std::vector<std::pair<Language, Ref<Image>>> choices;
    UIEvent<> onChosen;  // after a language was chosen

    // Reads the language afresh on each call. With zhTW in force, the zhTW button gets the primary
    // picture and enUS the secondary one.
    void show() {
        const Language current = LocalizeUtility::GetCurrentLanguage();
        for (auto& [language, image] : choices) {
            if (!image) continue;
            image->spritePath = std::string("Assets/Resources_moved/UI/") +
                                (language == current ? "button_primary.png" : "button_secondary.png");
        }
    }

protected:
    // The builder gives the buttons no picture, so this first call paints them.
    void Start() override { show(); }
};

}  // namespace

SceneObject& buildLanguageChoice(Engine&, SceneObject& parent) {
    SceneObject& choiceRow = Widgets::row(parent, "LanguageChoice", 16);
    auto& marks = choiceRow.addComponent<LanguageChoiceRow>();
    Ref<LanguageChoiceRow> rowRef(&marks);

    // Each language is named in its own words, whatever language is in force.
    const struct {
        Language language;
        const char* name;
        const char* caption;
    } options[] = {{Language::zhTW, "LanguageChoicezhTW", "Language.zhTW"},
                   {Language::enUS, "LanguageChoiceenUS", "Language.enUS"}};
    for (const auto& option : options) {
        Button& button = Widgets::button(choiceRow, option.name, Key(option.caption), Widgets::ButtonArt::Secondary,
                                         {190, 64});
        marks.choices.emplace_back(option.language, Ref<Image>(button.sceneObject().getComponent<Image>()));
        const Language language = option.language;
        button.onClick.AddListener([language, rowRef] {
            LocalizeUtility::ChangeLanguage(language);
            if (rowRef) {
                rowRef->show();
                rowRef->onChosen.Invoke();
            }
        });
    }
    return choiceRow;
}

SceneObject& buildLanguageButton(Engine&, SceneObject& screen, SceneObject& canvas) {
    // The panel: the title, the choice and a close button.
    Widgets::Modal panel = Widgets::modal(canvas, "LanguagePanel", Key("Settings.Language"), {480, 260});
    SceneObject& choice = buildLanguageChoice(canvas.engine(), Widgets::element(panel.body, "LanguageRow", {400, 70}));
    Ref<SceneObject> panelRef(&panel.root);
    choice.getComponent<LanguageChoiceRow>()->onChosen.AddListener([panelRef] {
        if (panelRef) panelRef->SetActive(false);
    });
    Widgets::closeButton(panel, "CloseLanguagePanelButton");

    // The button names the language choice in both languages in Chinese, so a player who
    // reads no Chinese finds it. It sits on the screen's top right corner.
    Button& button = Widgets::button(screen, "LanguageButton", Key("SignIn.LanguageButton"),
                                     Widgets::ButtonArt::Secondary, {200, 64});
    Widgets::pin(button.sceneObject(), Widgets::Anchor::TopRight, {-20, -28});
    button.onClick.AddListener([panelRef] {
        if (panelRef) panelRef->SetActive(true);
    });
    return button.sceneObject();
}

}  // namespace Vellum::Scenes
