/*
 * Builds the profile window with its name and note dialogs, portrait chooser and region page, and
 * connects them to the components that run them. PlayerInformationView on the window's root
 * receives the texts, images, fields and panels, and most buttons call one of its methods.
 * PlayerDataViewController on the canvas root shows and hides the window as a whole, while
 * ProfileBalances keeps the two amounts current as long as the window is enabled. The dialogs and
 * the region page are children of the window's root, so they go out of sight with it.
 */
#include "Scenes/ProfileWindow.hpp"

#include "Account/PlayerDataManager.hpp"
#include "Account/PlayerInformationView.hpp"
#include "Account/PlayerTextFilter.hpp"
#include "Framework/LocalizedText.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/InputField.hpp"
#include "Platform/UI/RectMask2D.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/ScrollRect.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/Widgets.hpp"

#include <string>

namespace Vellum::Scenes {

using namespace Platform;
using namespace Widgets;

namespace {

constexpr Vec2 kWindowSize{500, 780};
constexpr float kPortrait = 124;

// Connects a button to an action on the view. The listener holds a Ref and checks it on each
// click, so a click after the view is gone does nothing. The action is copied into the listener
// and runs long after the build, so it must capture by value.
template <class F>
void onClick(Button& button, PlayerInformationView& view, F call) {
    Ref<PlayerInformationView> target(&view);
    button.onClick.AddListener([target, call] {
        if (target) call(*target);
    });
}

// A caption over a part of the window, on the left.
Text& caption(SceneObject& parent, const char* name, LocalText text) {
    Text& t = lineLabel(parent, name, std::move(text), TextStyle::Caption, theme(parent).hint);
    t.alignment = TextAnchor::MiddleLeft;
    return t;
}

// The name (or note) dialog: a title, a field, cancel and confirm. A field of more than one
// line (the note) shows what is typed whole, wrapped and shrinking to the field.
SceneObject& editDialog(SceneObject& parent, const char* name, LocalText title, const char* fieldName,
                        const char* confirmName, InputField*& field, Button*& confirm, int lines = 1) {
    // One line gives a field of 70 and a dialog of 340; the note's three lines give 3 * 44 = 132
    // and a dialog of 402.
    const float fieldHeight = lines == 1 ? 70.0f : 44.0f * static_cast<float>(lines);
    Modal dialog = modal(parent, name, std::move(title), {460, 270 + fieldHeight});
    field = &inputField(dialog.body, fieldName, Key("Profile.NotePlaceholder"), {380, fieldHeight});
    if (lines > 1 && field->textComponent) {
        field->textComponent->fit = TextFit::Shrink;
        field->textComponent->minFontSize = 16;
    }
    SceneObject& buttons = row(dialog.body, "Buttons", 40);
    preferSize(buttons, {380, theme(parent).buttonSize.y});
    Button& cancel = button(buttons, std::string("Cancel") + name, Key("Common.Cancel"), ButtonArt::Secondary);
    // Confirm is handed back without a listener, and the caller connects it to the view. Cancel is
    // complete here: it only hides the dialog and leaves the typed text alone.
    confirm = &button(buttons, confirmName, Key("Common.OK"));
    Ref<SceneObject> self(&dialog.root);
    cancel.onClick.AddListener([self] {
        if (self) self->SetActive(false);
    });
    return dialog.root;
}

// The chooser: a strip of portraits that scrolls sideways; the view copies the template
// into the strip, which places the copies in a row.
void buildChooser(SceneObject& body, PlayerInformationView& view) {
    caption(body, "ChooserTitle", Key("Profile.ChoosePicture"));
    SceneObject& viewport = element(body, "PfpViewport", {420, 104});
    panelBacking(viewport, theme(body).field);
    viewport.addComponent<RectMask2D>();
    auto& scroll = viewport.addComponent<ScrollRect>();
    scroll.vertical = false;
    SceneObject& content = pinned(viewport, "PfpContent", Anchor::Left, {0, 0}, {0, 100});
    // Both anchors lie on the left edge, so the strip's width does not follow the viewport's; it
    // comes from the fitter below.
    content.getComponent<RectTransform>()->anchorMax = {0, 1};
    content.getComponent<RectTransform>()->anchorMin = {0, 0};
    auto& strip = stack(content, Axis::Horizontal, 12, Padding::symmetric(6, 0), TextAnchor::MiddleLeft);
    strip.stretchAcross = false;
    auto& fitter = content.addComponent<ContentFitter>();
    // The strip is as wide as its portraits need but not narrower than the viewport. Four
    // portraits need 4 * 84 + 3 * 12 + 2 * 6 = 384, so the strip stays at 420 and has nothing to
    // scroll; five need 480 and scroll.
    fitter.horizontal = ContentFitter::Fit::Preferred;
    fitter.vertical = ContentFitter::Fit::None;
    fitter.atLeastParent = true;
    scroll.content = content.getComponent<RectTransform>();

    SceneObject& entry = element(content, "PfpTemplate", {84, 84});
    auto& picture = entry.addComponent<Image>();
    picture.preserveAspect = true;
    picture.spritePath = theme(body).art("portrait_default.png");
    auto& button = entry.addComponent<Button>();
    button.targetGraphic = &picture;
    auto& controller = entry.addComponent<pfpController>();
    controller.pfpImage = &picture;
    button.onClick.AddListener(controller, &pfpController::changePFP);
    // The template lives in the strip itself, so it must stay hidden or it would show up as one
    // more portrait.
    entry.SetActive(false);
    view.pfpTemplate = &entry;
    view.pfpContentField = &content;
}

// One region's button: the object's name, the key handed to OpenMapPanel and the text key of its
// caption.
struct Region {
    const char* button;
    const char* key;
    const char* caption;
};

void buildRegions(SceneObject& window, SceneObject& body, PlayerInformationView& view) {
    caption(body, "RegionsTitle", Key("Profile.Regions"));
    // Three buttons of 132 and two gaps of 8 take 412 of the 420; a fourth region needs narrower
    // buttons.
    SceneObject& regions = row(body, "Regions", 8);
    preferSize(regions, {420, 64});
    constexpr Region kRegions[] = {{"KingdomButton", "kingdom", "Region.Kingdom"},
                                   {"SakuraButton", "sakura", "Region.Sakura"},
                                   {"MythicalButton", "mythical", "Region.Mythical"}};
    for (const Region& region : kRegions) {
        Button& b = button(regions, region.button, Key(region.caption), ButtonArt::Secondary, {132, 64});
        // The listener owns its copy of the key, because the table is local and ends with this
        // function.
        const std::string key = region.key;
        onClick(b, view, [key](PlayerInformationView& v) { v.OpenMapPanel(key); });
    }

    // A region's page: its name, its picture under it, its story and the close button.
    Modal panel = modal(window, "MapIntroductionPanel", {}, {460, 640});
    panel.title.sceneObject().setName("MapTitle");
    SceneObject& pictureArea = element(panel.body, "MapPictureArea", {320, 220});
    auto& mapPicture = filling(pictureArea, "MapImage").addComponent<Image>();
    mapPicture.preserveAspect = true;
    mapPicture.raycastTarget = false;
    Text& story = label(panel.body, "MapIntroduction", {}, TextStyle::Body);
    story.alignment = TextAnchor::UpperLeft;
    story.fit = TextFit::Shrink;
    story.minFontSize = 16;
    // The story takes the height the other parts leave, and its text shrinks to that, down to size
    // 16.
    flexible(story.sceneObject(), 0, 1);
    Button& close = button(panel.body, "CloseMapButton", Key("Common.Close"));
    onClick(close, view, [](PlayerInformationView& v) { v.CloseMapPanel(); });
    view.mapIntroductionPanel = &panel.root;
    view.mapImage = &mapPicture;
    view.mapTitleText = &panel.title;
    view.mapIntroductionText = &story;
}

constexpr const char* kCurrencyIcons = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/";

// The exact balances, to the last cookie (the home bar shows them short: 12.3M).
class ProfileBalances : public Component {
public:
    // Both are set only after the component has been added, so show() checks each one before
    // writing.
    Ref<Text> cookies;
    Ref<Text> gems;

    // The event's form ignores the arguments and reads both balances again from the manager.
    void show(EventArgs&) { show(); }
    void show() {
        // Without the manager the amounts keep what they last showed, at first the "0" they were
        // built with.
        if (!PlayerDataManager::IsInitialized()) return;
        const auto& balances = PlayerDataManager::Instance();
        if (cookies) SetPlainText(*cookies, GroupedNumber(balances.Cookies()));
        if (gems) SetPlainText(*gems, GroupedNumber(balances.Gems()));
    }

protected:
    // No events arrive while the window is disabled, so enabling it attaches the listener and also
    // reads the balances once, to catch up on changes missed in between.
    void OnEnable() override {
        NotificationCenter::AttachListener(Events::CurrencyUpdate, listener());
        show();
    }
    void OnDisable() override { NotificationCenter::DetachListener(Events::CurrencyUpdate, listener()); }

private:
    // Attaching and detaching both build their callback here, so the two name the same object and
    // method. The cast picks the overload of show() that takes the event's arguments.
    EventCallback listener() {
        return EventCallback::Bind<static_cast<void (ProfileBalances::*)(EventArgs&)>(&ProfileBalances::show)>(this);
    }
};

// One balance: the currency's icon and the whole number beside it.
Text& balance(SceneObject& parent, const char* name, const char* icon) {
    SceneObject& line = row(parent, std::string(name) + "Line", 6, {}, TextAnchor::MiddleLeft);
    // Both balances grow by the same share, which splits the row between them.
    flexible(line, 1, 0);
    picture(line, std::string(name) + "Icon", std::string(kCurrencyIcons) + icon + ".png", {40, 40});
    Text& amount = lineLabel(line, name, std::string("0"), TextStyle::Body);
    amount.alignment = TextAnchor::MiddleLeft;
    flexible(preferSize(amount.sceneObject(), {0, 40}).sceneObject(), 1, 0);
    return amount;
}

// A line of the window: what it shows, growing, and the small button that changes it.
SceneObject& lineWithButton(SceneObject& parent, const char* name, float height) {
    SceneObject& line = row(parent, name, 10, {}, TextAnchor::MiddleLeft);
    // Only the height is asked for. The caller adds the growing part first and then the button,
    // which puts the button at the right end.
    preferSize(line, {0, height});
    return line;
}

}  // namespace

SceneObject& buildProfileWindow(Engine& engine, SceneObject& canvasRoot) {
    Modal window = modal(canvasRoot, "ProfileWindow", Key("Profile.Title"), kWindowSize);
    auto& view = window.root.addComponent<PlayerInformationView>();
    // The controller sits on the canvas root because it has to work while the window is switched
    // off, and because buildHomeScene looks for it there to open the window.
    auto& controller = canvasRoot.addComponent<PlayerDataViewController>();
    controller.profileWindow = &window.root;
    (void)engine;

    Button& close = closeButton(window, "CloseProfileButton");
    // closeButton comes with a listener that closes the panel. It is removed so that closing goes
    // through the controller alone, the same way as opening.
    close.onClick.RemoveAllListeners();
    Ref<PlayerDataViewController> opener(&controller);
    close.onClick.AddListener([opener] {
        if (opener) opener->SetProfileWindowActive(false);
    });

    SceneObject& body = window.body;
    // The portrait beside the name and the id's caption.
    SceneObject& header = row(body, "ProfileHeader", 16, {}, TextAnchor::MiddleLeft);
    // The height of the portrait's frame, which at 142 is 18 larger than the portrait of 124 it
    // surrounds.
    preferSize(header, {0, 142});
    auto& portrait = element(header, "ProfilePicture", {kPortrait, kPortrait}).addComponent<Image>();
    portrait.spritePath = theme(body).art("portrait_default.png");
    portrait.preserveAspect = true;
    picture(portrait.sceneObject(), "ProfilePictureFrame", theme(body).art("portrait_frame.png"), {142, 142});
    view.pfpImage = &portrait;
    SceneObject& nameColumn = column(header, "ProfileNameColumn", 4, {}, TextAnchor::MiddleLeft);
    flexible(nameColumn, 1, 0);
    SceneObject& nameLine = lineWithButton(nameColumn, "NameLine", 56);
    auto& name = lineLabel(nameLine, "ProfileDisplayName", {}, TextStyle::Heading);
    name.alignment = TextAnchor::MiddleLeft;
    // A preferred width of 0 with a flexible share gives the name just what the edit button
    // leaves, so a long name cannot push the button out of the line.
    flexible(preferSize(name.sceneObject(), {0, 48}).sceneObject(), 1, 0);
    onClick(iconButton(nameLine, "EditNameButton", "button_edit.png"), view,
            [](PlayerInformationView& v) { v.OpenChangeNameUI(); });
    caption(nameColumn, "PlayerIdCaption", Key("Profile.PlayerId"));

    SceneObject& idLine = lineWithButton(body, "PlayerIdLine", 56);
    auto& uid = lineLabel(idLine, "ProfilePlayerId", {}, TextStyle::Small);
    uid.alignment = TextAnchor::MiddleLeft;
    flexible(preferSize(uid.sceneObject(), {0, 30}).sceneObject(), 1, 0);
    onClick(iconButton(idLine, "CopyPlayerIdButton", "button_copy.png"), view,
            [](PlayerInformationView& v) { v.CopyIDText(); });

    SceneObject& balances = row(body, "ProfileBalances", 12, {}, TextAnchor::MiddleLeft);
    preferLineHeight(balances);
    // Placed on the window's root so that it is enabled and disabled together with the window.
    auto& shown = window.root.addComponent<ProfileBalances>();
    shown.cookies = &balance(balances, "ProfileCookies", "cookie");
    shown.gems = &balance(balances, "ProfileGems", "gem");

    caption(body, "NoteCaption", Key("Profile.Note"));
    SceneObject& noteLine = lineWithButton(body, "NoteLine", 96);
    SceneObject& noteBox = element(noteLine, "NoteBox", {0, 96});
    flexible(noteBox, 1, 0);
    panelBacking(noteBox, theme(body).field);
    // A long note shrinks to its box, then ends in "…".
    auto& note = filling(noteBox, "ProfileNote", Padding::symmetric(14, 6)).addComponent<Text>();
    note.fontSize = theme(body).type.caption + 2;
    note.color = theme(body).ink;
    note.alignment = TextAnchor::MiddleLeft;
    note.fit = TextFit::Shrink;
    note.minFontSize = 15;
    note.raycastTarget = false;
    onClick(iconButton(noteLine, "EditNoteButton", "button_edit.png"), view,
            [](PlayerInformationView& v) { v.OpenChangeNoteUI(); });
    view.displayNameText = &name;
    view.uidText = &uid;
    view.noteText = &note;

    buildChooser(body, view);
    buildRegions(window.root, body, view);

    // editDialog sets both pointers, so they may be used only after the call.
    InputField* nameField = nullptr;
    Button* confirmName = nullptr;
    view.changeNamePanel = &editDialog(window.root, "ChangeNamePanel", Key("Profile.ChangeName"), "ProfileNameField",
                                       "ConfirmChangeNameButton", nameField, confirmName);
    // The sign-up name's filter, and lengths the window shows whole.
    nameField->refuseMissingGlyphs = true;
    nameField->characterLimit = static_cast<int>(PlayerTextFilter::kMaxNameCharacters);
    view.displayNameField = nameField;
    view.confirmChangeNameButton = confirmName;
    onClick(*confirmName, view, [](PlayerInformationView& v) { v.ConfirmChangeName(); });
    Ref<PlayerInformationView> target(&view);
    // Each change of the text is passed on while the player types, not just on confirming. The
    // note has no such listener; here it gets only its glyph rule and length limit.
    nameField->onValueChanged.AddListener([target](const std::string& value) {
        if (target) target->ValidateName(value);
    });

    InputField* noteField = nullptr;
    Button* confirmNote = nullptr;
    view.changeNotePanel = &editDialog(window.root, "ChangeNotePanel", Key("Profile.ChangeNote"), "ProfileNoteField",
                                       "ConfirmChangeNoteButton", noteField, confirmNote, 3);
    noteField->refuseMissingGlyphs = true;
    noteField->characterLimit = static_cast<int>(PlayerTextFilter::kMaxNoteCharacters);
    // The view keeps the note's field but not its confirm button, unlike the name's, where it
    // holds both.
    view.noteField = noteField;
    onClick(*confirmNote, view, [](PlayerInformationView& v) { v.ConfirmChangeNote(); });
    return window.root;
}

}  // namespace Vellum::Scenes
