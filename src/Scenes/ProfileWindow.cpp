#include "Scenes/ProfileWindow.hpp"

#include "Account/PlayerInformationView.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/ModalPanel.hpp"
#include "Platform/UI/InputField.hpp"
#include "Platform/UI/RectMask2D.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/ScrollRect.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/UiParts.hpp"

#include <string>

namespace Vellum::Scenes {

using namespace Platform;
using Ui::element;
using Ui::label;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Color kShade{0.2f, 0.14f, 0.1f, 0.45f};
constexpr Color kHint{0.45f, 0.36f, 0.3f, 1};

template <class F>
void onClick(Button& button, PlayerInformationView& view, F call) {
    Ref<PlayerInformationView> target(&view);
    button.onClick.AddListener([target, call] {
        if (target) call(*target);
    });
}

// A shaded layer over the screen with a framed card; hidden.
SceneObject& modal(Engine& engine, const char* name, SceneObject& parent, Vec2 size, SceneObject*& card) {
    SceneObject& root = Ui::filling(engine, name, parent);
    root.addComponent<Image>().color = kShade;
    root.addComponent<ModalPanel>();
    card = &element(engine, "Frame", root, kCentre, {0, 0}, size);
    card->addComponent<Image>().spritePath = Ui::uiArt("panel_frame.png");
    root.SetActive(false);
    return root;
}

InputField& inputField(Engine& engine, const char* name, SceneObject& parent, Vec2 position, Vec2 size,
                       const char* hint) {
    SceneObject& field = element(engine, name, parent, kCentre, position, size);
    field.addComponent<Image>().color = {1, 1, 1, 1};
    auto& input = field.addComponent<InputField>();
    auto& text = label(engine, "Text", field, kCentre, {0, 0}, {size.x - 30, size.y}, "", 26);
    text.alignment = TextAnchor::MiddleLeft;
    auto& placeholder = label(engine, "Placeholder", field, kCentre, {0, 0}, {size.x - 30, size.y}, hint, 26, kHint);
    placeholder.alignment = TextAnchor::MiddleLeft;
    input.textComponent = &text;
    input.placeholder = &placeholder;
    return input;
}

// The name (or note) dialog: a field, confirm and cancel.
SceneObject& editDialog(Engine& engine, SceneObject& parent, const char* name, const char* title, const char* fieldName,
                        const char* confirmName, InputField*& field, Button*& confirm) {
    SceneObject* card = nullptr;
    SceneObject& dialog = modal(engine, name, parent, {460, 380}, card);
    label(engine, "Title", *card, kCentre, {0, 120}, {400, 56}, title, 32);
    field = &inputField(engine, fieldName, *card, {0, 30}, {380, 70}, "輸入文字…");
    confirm = &Ui::pictureButton(engine, confirmName, *card, kCentre, {90, -100}, {170, 72},
                                 Ui::uiArt("button_primary.png"), "確定", 28, Ui::kInk);
    Button& cancel = Ui::pictureButton(engine, std::string("Cancel") + name, *card, kCentre, {-90, -100}, {170, 72},
                                       Ui::uiArt("button_secondary.png"), "取消", 28, Ui::kInk);
    Ref<SceneObject> self(&dialog);
    cancel.onClick.AddListener([self] {
        if (self) self->SetActive(false);
    });
    return dialog;
}

// The chooser: a strip of portraits that scrolls sideways.
void buildChooser(Engine& engine, SceneObject& card, PlayerInformationView& view) {
    label(engine, "ChooserTitle", card, kCentre, {-130, -62}, {180, 36}, "選擇頭像", 24).alignment = TextAnchor::MiddleLeft;
    SceneObject& viewport = element(engine, "PfpViewport", card, kCentre, {0, -128}, {420, 104});
    viewport.addComponent<Image>().color = {1.0f, 0.93f, 0.85f, 1};
    viewport.addComponent<RectMask2D>();
    auto& scroll = viewport.addComponent<ScrollRect>();
    scroll.vertical = false;
    SceneObject& content = element(engine, "PfpContent", viewport, {0, 0.5f}, {0, 0}, {420, 100});
    auto* contentRect = content.getComponent<RectTransform>();
    contentRect->pivot = {0, 0.5f};
    scroll.content = contentRect;

    SceneObject& entry = element(engine, "PfpTemplate", content, {0, 0.5f}, {48, 0}, {84, 84});
    auto& picture = entry.addComponent<Image>();
    picture.preserveAspect = true;
    picture.spritePath = Ui::uiArt("portrait_default.png");
    auto& button = entry.addComponent<Button>();
    button.targetGraphic = &picture;
    auto& controller = entry.addComponent<pfpController>();
    controller.pfpImage = &picture;
    button.onClick.AddListener(controller, &pfpController::changePFP);
    entry.SetActive(false);
    view.pfpTemplate = &entry;
    view.pfpContentField = &content;
}

struct Region {
    const char* button;
    const char* key;
    const char* caption;
    float x;
};

void buildRegions(Engine& engine, SceneObject& card, PlayerInformationView& view) {
    label(engine, "RegionsTitle", card, kCentre, {-130, -206}, {180, 36}, "地區介紹", 24).alignment =
        TextAnchor::MiddleLeft;
    constexpr Region kRegions[] = {{"KingdomButton", "kingdom", "喵王國", -140},
                                   {"SakuraButton", "sakura", "櫻花村", 0},
                                   {"MythicalButton", "mythical", "喵魔界", 140}};
    for (const Region& region : kRegions) {
        Button& button = Ui::pictureButton(engine, region.button, card, kCentre, {region.x, -262}, {132, 64},
                                           Ui::uiArt("button_secondary.png"), region.caption, 24, Ui::kInk);
        const std::string key = region.key;
        onClick(button, view, [key](PlayerInformationView& v) { v.OpenMapPanel(key); });
    }

    SceneObject* panelCard = nullptr;
    SceneObject& panel = modal(engine, "MapIntroductionPanel", card, {460, 620}, panelCard);
    auto& mapPicture = element(engine, "MapImage", *panelCard, kCentre, {0, 0}, {300, 200}).addComponent<Image>();
    mapPicture.preserveAspect = true;
    SceneObject& pictureHolder = element(engine, "MapPictureArea", *panelCard, kCentre, {0, 170}, {320, 220});
    mapPicture.sceneObject().setParent(&pictureHolder, false);
    auto& title = label(engine, "MapTitle", *panelCard, kCentre, {0, 250}, {380, 50}, "", 34);
    auto& body = label(engine, "MapIntroduction", *panelCard, kCentre, {0, -118}, {400, 180}, "", 24);
    body.alignment = TextAnchor::UpperLeft;
    Button& close = Ui::pictureButton(engine, "CloseMapButton", *panelCard, kCentre, {0, -255}, {170, 72},
                                      Ui::uiArt("button_primary.png"), "關閉", 28, Ui::kInk);
    onClick(close, view, [](PlayerInformationView& v) { v.CloseMapPanel(); });
    view.mapIntroductionPanel = &panel;
    view.mapImage = &mapPicture;
    view.mapTitleText = &title;
    view.mapIntroductionText = &body;
}

Button& smallButton(Engine& engine, const char* name, SceneObject& card, Vec2 position, const char* picture) {
    return Ui::pictureButton(engine, name, card, kCentre, position, {56, 56}, Ui::uiArt(picture));
}

}  // namespace

SceneObject& buildProfileWindow(Engine& engine, SceneObject& canvasRoot) {
    SceneObject* card = nullptr;
    SceneObject& window = modal(engine, "ProfileWindow", canvasRoot, {500, 720}, card);
    auto& view = window.addComponent<PlayerInformationView>();
    auto& controller = canvasRoot.addComponent<PlayerDataViewController>();
    controller.profileWindow = &window;

    label(engine, "Title", *card, kCentre, {0, 300}, {300, 56}, "玩家資訊", 36);
    Button& close = Ui::pictureButton(engine, "CloseProfileButton", *card, kCentre, {196, 300}, {64, 64},
                                      Ui::uiArt("button_close.png"));
    Ref<PlayerDataViewController> opener(&controller);
    close.onClick.AddListener([opener] {
        if (opener) opener->SetProfileWindowActive(false);
    });

    auto& portrait = element(engine, "ProfilePicture", *card, kCentre, {-150, 190}, {124, 124}).addComponent<Image>();
    portrait.spritePath = Ui::uiArt("portrait_default.png");
    portrait.preserveAspect = true;
    Ui::picture(engine, "ProfilePictureFrame", portrait.sceneObject(), kCentre, {0, 0}, {142, 142},
                Ui::uiArt("portrait_frame.png"))
        .raycastTarget = false;
    view.pfpImage = &portrait;

    auto& name = label(engine, "ProfileDisplayName", *card, kCentre, {40, 215}, {230, 48}, "", 30);
    name.alignment = TextAnchor::MiddleLeft;
    name.fit = TextFit::CutEnd;
    onClick(smallButton(engine, "EditNameButton", *card, {192, 215}, "button_edit.png"), view,
            [](PlayerInformationView& v) { v.OpenChangeNameUI(); });
    label(engine, "PlayerIdCaption", *card, kCentre, {40, 166}, {230, 28}, "玩家 ID", 20, kHint).alignment =
        TextAnchor::MiddleLeft;
    auto& uid = label(engine, "ProfilePlayerId", *card, kCentre, {-30, 100}, {370, 30}, "", 16);
    uid.alignment = TextAnchor::MiddleLeft;
    uid.fit = TextFit::Shrink;
    onClick(smallButton(engine, "CopyPlayerIdButton", *card, {192, 100}, "button_copy.png"), view,
            [](PlayerInformationView& v) { v.CopyIDText(); });

    SceneObject& noteBox = element(engine, "NoteBox", *card, kCentre, {-30, 12}, {370, 70});
    noteBox.addComponent<Image>().color = {1.0f, 0.93f, 0.85f, 1};
    auto& note = label(engine, "ProfileNote", noteBox, kCentre, {0, 0}, {340, 64}, "", 22);
    note.alignment = TextAnchor::MiddleLeft;
    onClick(smallButton(engine, "EditNoteButton", *card, {192, 12}, "button_edit.png"), view,
            [](PlayerInformationView& v) { v.OpenChangeNoteUI(); });
    label(engine, "NoteCaption", *card, kCentre, {-130, 60}, {180, 28}, "留言", 20, kHint).alignment =
        TextAnchor::MiddleLeft;
    view.displayNameText = &name;
    view.uidText = &uid;
    view.noteText = &note;

    buildChooser(engine, *card, view);
    buildRegions(engine, *card, view);

    InputField* nameField = nullptr;
    Button* confirmName = nullptr;
    view.changeNamePanel = &editDialog(engine, window, "ChangeNamePanel", "更改名字", "ProfileNameField",
                                       "ConfirmChangeNameButton", nameField, confirmName);
    view.displayNameField = nameField;
    view.confirmChangeNameButton = confirmName;
    onClick(*confirmName, view, [](PlayerInformationView& v) { v.ConfirmChangeName(); });
    Ref<PlayerInformationView> target(&view);
    nameField->onValueChanged.AddListener([target](const std::string& value) {
        if (target) target->ValidateName(value);
    });

    InputField* noteField = nullptr;
    Button* confirmNote = nullptr;
    view.changeNotePanel = &editDialog(engine, window, "ChangeNotePanel", "更改留言", "ProfileNoteField",
                                       "ConfirmChangeNoteButton", noteField, confirmNote);
    view.noteField = noteField;
    onClick(*confirmNote, view, [](PlayerInformationView& v) { v.ConfirmChangeNote(); });
    return window;
}

}  // namespace Vellum::Scenes
