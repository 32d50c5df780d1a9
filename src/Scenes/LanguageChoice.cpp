#include "Scenes/LanguageChoice.hpp"

#include "Framework/Localization.hpp"
#include "Framework/LocalizedText.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/UIEvent.hpp"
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
    std::vector<std::pair<Language, Ref<Image>>> choices;
    UIEvent<> onChosen;  // after a language was chosen

    void show() {
        const Language current = LocalizeUtility::GetCurrentLanguage();
        for (auto& [language, image] : choices) {
            if (!image) continue;
            image->spritePath = std::string("Assets/Resources_moved/UI/") +
                                (language == current ? "button_primary.png" : "button_secondary.png");
        }
    }

protected:
    void Start() override { show(); }
};

}  // namespace

SceneObject& buildLanguageChoice(Engine& engine, SceneObject& parent) {
    SceneObject& row = engine.createObject("LanguageChoice", &parent);
    auto& rowRect = row.addComponent<RectTransform>();
    rowRect.sizeDelta = {440, 70};
    auto& marks = row.addComponent<LanguageChoiceRow>();
    Ref<LanguageChoiceRow> rowRef(&marks);

    // Each language is named in its own words, whatever language is in force.
    const struct {
        Language language;
        const char* name;
        const char* caption;
        float x;
    } options[] = {{Language::zhTW, "LanguageChoicezhTW", "Language.zhTW", -110},
                   {Language::enUS, "LanguageChoiceenUS", "Language.enUS", 110}};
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
        SetText(caption, option.caption);
        caption.fontSize = 26;
        caption.color = kInk;
        marks.choices.emplace_back(option.language, Ref<Image>(&image));
        const Language language = option.language;
        button.onClick.AddListener([language, rowRef] {
            LocalizeUtility::ChangeLanguage(language);
            if (rowRef) {
                rowRef->show();
                rowRef->onChosen.Invoke();
            }
        });
    }
    return row;
}

namespace {

SceneObject& placed(Engine& engine, const char* name, SceneObject& parent, Vec2 position, Vec2 size) {
    SceneObject& object = engine.createObject(name, &parent);
    auto& rect = object.addComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

Button& pictureButton(Engine& engine, const char* name, SceneObject& parent, Vec2 position, Vec2 size,
                      const char* picture) {
    SceneObject& object = placed(engine, name, parent, position, size);
    auto& image = object.addComponent<Image>();
    image.spritePath = std::string("Assets/Resources_moved/UI/") + picture;
    auto& button = object.addComponent<Button>();
    button.targetGraphic = &image;
    return button;
}

}  // namespace

SceneObject& buildLanguageButton(Engine& engine, SceneObject& screen, SceneObject& canvas) {
    // The panel: a shade that takes the taps, a framed card with the title, the choice and a close button.
    SceneObject& panel = engine.createObject("LanguagePanel", &canvas);
    panel.addComponent<RectTransform>().stretch();
    panel.addComponent<Image>().color = {0.2f, 0.14f, 0.1f, 0.45f};
    SceneObject& frame = placed(engine, "Frame", panel, {0, 0}, {480, 300});
    frame.addComponent<Image>().spritePath = "Assets/Resources_moved/UI/panel_frame.png";
    auto& title = placed(engine, "Title", frame, {0, 80}, {360, 60}).addComponent<Text>();
    SetText(title, "Settings.Language");
    title.fontSize = 34;
    title.color = kInk;
    SceneObject& choice = buildLanguageChoice(engine, placed(engine, "LanguageRow", frame, {0, -20}, {440, 70}));
    Ref<SceneObject> panelRef(&panel);
    choice.getComponent<LanguageChoiceRow>()->onChosen.AddListener([panelRef] {
        if (panelRef) panelRef->SetActive(false);
    });
    pictureButton(engine, "CloseLanguagePanelButton", frame, {196, 106}, {64, 64}, "button_close.png")
        .onClick.AddListener([panelRef] {
            if (panelRef) panelRef->SetActive(false);
        });
    panel.SetActive(false);

    // The button names the language choice in both languages in Chinese, so a player who
    // reads no Chinese finds it.
    Button& button = pictureButton(engine, "LanguageButton", screen, {150, 420}, {200, 64}, "button_secondary.png");
    SceneObject& captionObject = placed(engine, "Label", button.sceneObject(), {0, 0}, {184, 60});
    auto& caption = captionObject.addComponent<Text>();
    SetText(caption, "SignIn.LanguageButton");
    caption.fontSize = 24;
    caption.color = kInk;
    caption.wrap = false;
    caption.fit = TextFit::Shrink;
    button.onClick.AddListener([panelRef] {
        if (panelRef) panelRef->SetActive(true);
    });
    return button.sceneObject();
}

}  // namespace Vellum::Scenes
