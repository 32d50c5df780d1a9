/*
 * Builds a row of two language buttons and keeps their pictures in step with the language in
 * force. A click changes the language first and then makes the row read it back and repaint both
 * buttons, so the row stores no selection of its own.
 */
#include "Scenes/LanguageChoice.hpp"

#include "Framework/Localization.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"

#include <string>
#include <vector>

namespace Vellum::Scenes {

using namespace Platform;

namespace {

constexpr Color kInk{0.36f, 0.24f, 0.18f, 1};

// Marks the button of the language in force: the primary picture for it, the plain one for the other.
class LanguageChoiceRow : public Component {
public:
    // Filled by buildLanguageChoice, one entry per button; an entry whose image is gone is skipped
    // when painting.
    std::vector<std::pair<Language, Ref<Image>>> choices;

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

SceneObject& buildLanguageChoice(Engine& engine, SceneObject& parent) {
    SceneObject& row = engine.createObject("LanguageChoice", &parent);
    auto& rowRect = row.addComponent<RectTransform>();
    rowRect.sizeDelta = {440, 70};
    auto& marks = row.addComponent<LanguageChoiceRow>();
    Ref<LanguageChoiceRow> rowRef(&marks);

    // Buttons 200 wide at -110 and 110 leave a gap of 20 between them and 10 at each end of the
    // 440 row.
    const struct {
        Language language;
        const char* name;
        const char* caption;
        float x;
    } options[] = {{Language::zhTW, "LanguageChoicezhTW", "繁體中文", -110}, {Language::enUS, "LanguageChoiceenUS", "English", 110}};
    for (const auto& option : options) {
        SceneObject& object = engine.createObject(option.name, &row);
        auto& rect = object.addComponent<RectTransform>();
        rect.anchoredPosition = {option.x, 0};
        rect.sizeDelta = {200, 64};
        auto& image = object.addComponent<Image>();
        auto& button = object.addComponent<Button>();
        button.targetGraphic = &image;
        SceneObject& captionObject = engine.createObject("Label", &object);
        captionObject.addComponent<RectTransform>().sizeDelta = {190, 64};
        auto& caption = captionObject.addComponent<Text>();
        caption.text = option.caption;
        caption.fontSize = 26;
        caption.color = kInk;
        marks.choices.emplace_back(option.language, Ref<Image>(&image));
        // A copy for the listener, which outlives the options array.
        const Language language = option.language;
        button.onClick.AddListener([language, rowRef] {
            LocalizeUtility::ChangeLanguage(language);
            // Must follow ChangeLanguage, or the old language would be marked. If the row is gone,
            // the language still changes.
            if (rowRef) rowRef->show();
        });
    }
    return row;
}

}  // namespace Vellum::Scenes
