/*
 * Builds the adventure screen's scene objects in code and hands them to one AdventureManager,
 * which drives them from then on. The manager is created first, because each builder stores what
 * it made in the manager's fields and ties button presses to its methods. The map pictures live in
 * the world under their own camera, while the header, controls and no-ticket panel hang from the
 * canvas. The one piece of running logic here is the tap hint, which reads the manager after each
 * frame's updates and shows or hides its own plate.
 */
#include "Scenes/AdventureScreen.hpp"

#include "Account/PlayerInformationView.hpp"
#include "Adventure/AdventureManager.hpp"
#include "Adventure/AdventureTapController.hpp"
#include "Platform/Audio/AudioClip.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Input/Camera.hpp"
#include "Platform/Physics/Collider2D.hpp"
#include "Platform/Sprites/Animator.hpp"
#include "Platform/Sprites/AnimatorController.hpp"
#include "Platform/Sprites/SpriteRenderer.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Layout.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/RewardPanel.hpp"
#include "Scenes/ScreenButtons.hpp"
#include "Scenes/Widgets.hpp"
#include "Summon/RewardController.hpp"

#include <algorithm>
#include <string>

namespace Vellum::Scenes {

using namespace Platform;
using namespace Widgets;

namespace {

constexpr const char* kBuildingAnimator = "Assets/Resources_moved/探索/building_animator.json";
constexpr const char* kSounds = "Assets/Resources/SoundEffect/";
constexpr const char* kTicketIcon = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/adventureTicket.png";
constexpr float kBuildingScale = 0.7f;
constexpr Vec2 kTitlePlate{400, 116};
constexpr Vec2 kCatIcon{70, 70};
constexpr Vec2 kArrow{88, 88};
constexpr Vec2 kHintPlate{320, 60};
constexpr Vec2 kStartButton{300, 96};
constexpr float kFootGap = 29;

// The source hangs on a child object of its own, so one parent can carry several sounds under
// different names, as the building does with three. The clip is only loaded and routed to the
// "sfx" group here; starting it is left to whoever holds the returned reference.
AudioSource& sound(Engine& engine, SceneObject& parent, const char* name, const char* file) {
    auto& source = engine.createObject(name, &parent).addComponent<AudioSource>();
    source.clip = AudioClip::Load(std::string(kSounds) + file);
    source.outputAudioMixerGroup = "sfx";
    return source;
}

// "Tap the house!" with the taps so far, shown while a run is under way.
class TapHint : public Component {
public:
    Ref<AdventureManager> adventure;
    Ref<Text> text;
    Ref<SceneObject> plate;

protected:
    void LateUpdate() override {
        const bool running = adventure && adventure->isRunning();
        // The current state is compared first, so SetActive is called when the run starts or ends
        // and not on each frame.
        if (plate && plate->activeSelf() != running) plate->SetActive(running);
        if (!running || !text) {
            // -2 matches neither a tap count nor the -1 used below, so the next run sets its text
            // afresh even if it begins with the same count as the last one ended.
            shownTaps_ = -2;
            return;
        }
        // Set again only when the count moves: the wording follows the language by itself.
        const int taps = adventure->acceptsTaps() ? adventure->currentTapCounts : -1;
        // -1 stands for a run that takes no taps. With counts 0, 0, 1 and then taps refused, the
        // text is set on the first, third and fourth frames: the count twice, then the question.
        if (taps == shownTaps_) return;
        shownTaps_ = taps;
        if (taps >= 0) {
            SetText(*text, "Adventure.TapHouse", taps, adventure->TapCounts);
        } else {
            SetText(*text, "Adventure.WhoIsInside");
        }
    }

private:
    int shownTaps_ = -2;
};

// The map itself: backdrop and building as world pictures under the screen's camera.
void buildMapWorld(Engine& engine, AdventureManager& adventure) {
    auto& cameraObject = engine.createObject("AdventureCamera");
    cameraObject.setTag("MainCamera");
    // The pictures lie at z 0, so the camera stands back from them along z.
    cameraObject.transform().setLocalPosition({0, 0, -10});
    auto& camera = cameraObject.addComponent<Camera>();
    camera.orthographicSize = 4.8f;  // 100 screen pixels to a unit on the 960-pixel-high screen
    camera.backgroundColor = {0.99f, 0.95f, 0.88f, 1};

    auto& backdrop = engine.createObject("AdventureBackground").addComponent<SpriteRenderer>();
    // Neither picture gets a sprite here; the manager receives both renderers below. The sorting
    // orders 0 and 1 keep the house in front of the backdrop.
    backdrop.sortingOrder = 0;

    auto& building = engine.createObject(kAdventureBuilding);
    building.transform().setLocalPosition({0, -0.8f, 0});
    building.transform().setLocalScale({kBuildingScale, kBuildingScale, 1});
    auto& house = building.addComponent<SpriteRenderer>();
    house.sortingOrder = 1;
    building.addComponent<BoxCollider2D>().setSize({4.4f, 4.2f});
    auto& anim = building.addComponent<Animator>(AnimatorController::load(kBuildingAnimator));
    // The tap controller sits on the same object as the collider and the animator, and needs both
    // its three sounds and the manager set before it can pass taps on.
    auto& taps = building.addComponent<AdventureTapController>();
    taps.HouseUp = &sound(engine, building, "HouseUpSFX", "HouseUp.wav");
    taps.HouseShaking = &sound(engine, building, "HouseShakingSFX", "HouseShaking.wav");
    taps.HouseDown = &sound(engine, building, "HouseDownSFX", "HouseDown.wav");
    taps.adventure = &adventure;

    adventure.BackgroundImage = &backdrop;
    adventure.ForegroundImage = &house;
    adventure.ForegroundAnim = &anim;
}

// The top of the screen: the back button and the ticket count in the corners; under them
// the map's title and how many of its cats the player holds, and those cats' icons.
void buildHeader(Engine& engine, SceneObject& screen, AdventureManager& adventure) {
    const Theme& t = theme(screen);
    auto& back = addBackButton(engine, screen, kAdventureBackButton);

    SceneObject& tickets = pinned(screen, "AdventureTickets", Anchor::TopRight, {-16, -28}, {170, 64});
    panelBacking(tickets, t.plate);
    // The icon and the count keep their own heights because stretchAcross is off. Across the
    // plate, 170 less 28 of padding, 64 of icon and 8 of gap leaves 70 for the count, which takes
    // it all through its flexible width.
    stack(tickets, Axis::Horizontal, 8, {14, 14, 0, 0}, TextAnchor::MiddleLeft).stretchAcross = false;
    picture(tickets, "TicketIcon", kTicketIcon, {64, 64});
    Text& count = lineLabel(tickets, "AdventureTicketsText", std::string("0"), TextStyle::Title);
    count.alignment = TextAnchor::MiddleLeft;
    flexible(count.sceneObject(), 1, 0);

    SceneObject& header = pinned(screen, "MapHeader", Anchor::Top, {0, -112}, {500, 0});
    stack(header, Axis::Vertical, 18);
    // The header is pinned with height 0 and takes its height from its content, so the plate of
    // cats can grow by rows without a size being set here.
    header.addComponent<ContentFitter>().vertical = ContentFitter::Fit::Preferred;
    SceneObject& plate = element(header, "MapTitle", kTitlePlate);
    fixedSize(plate, kTitlePlate);
    panelBacking(plate, t.plate);
    stack(plate, Axis::Vertical, 4, Padding::all(10), TextAnchor::MiddleCenter);
    Text& title = lineLabel(plate, "TitleName", {}, TextStyle::Title);
    title.fontSize = 40;
    Text& progress = lineLabel(plate, "CollectionProgressText", {}, TextStyle::Body);
    progress.fontSize = t.type.body + 2;

    // Six icons of 70 with five gaps of 8 need 460, which fits the header's width of 500. A larger
    // icon or gap has to stay within that.
    SceneObject& grid = element(header, "CatGrid", {});
    panelBacking(grid, t.plate);
    // Six icons to a row, the rows (and a short last one) centred in the plate.
    cells(grid, 6, kCatIcon, {8, 14}, Padding::symmetric(0, 15)).childAlignment = TextAnchor::MiddleCenter;
    auto& icon = picture(grid, "AdventureCatIcon", t.art("cat_icon_unknown.png"), kCatIcon);
    icon.sceneObject().setTag(AdventureManager::kCatIconTag);
    icon.sceneObject().addComponent<CatIconController>();
    // This one icon is a hidden pattern, handed to the manager as CatIcon together with the grid
    // it belongs in. Its tag and controller are put on before it is handed over.
    icon.sceneObject().SetActive(false);

    adventure.BackToMainButton = &back.sceneObject();
    adventure.AdventureTicketsText = &count;
    adventure.TitleName = &title;
    adventure.CollectionProgressText = &progress;
    adventure.CatGrid = &grid;
    adventure.CatIcon = &icon.sceneObject();
}

// The arrows on either side of the building, and at the bottom the start button with the
// running hint over it.
void buildControls(SceneObject& screen, AdventureManager& adventure) {
    const Theme& t = theme(screen);
    Ref<AdventureManager> manager(&adventure);
    auto& previous = iconButton(screen, kPrevMapButton, "arrow_left.png", kArrow);
    pin(previous.sceneObject(), Anchor::Left, {12, -40});
    previous.onClick.AddListener(adventure, &AdventureManager::ToPreviousPlace);
    auto& next = iconButton(screen, kNextMapButton, "arrow_right.png", kArrow);
    pin(next.sceneObject(), Anchor::Right, {-12, -40});
    next.onClick.AddListener(adventure, &AdventureManager::ToNextPlace);

    // The foot is as tall as both, so the button stays put when the hint hides.
    const Vec2 footSize{std::max(kHintPlate.x, kStartButton.x), kHintPlate.y + kFootGap + kStartButton.y};
    // The size comes out at 320 by 185: the wider of 320 and 300, and 60 + 29 + 96 for hint, gap
    // and button. The stack below is aligned to the lower edge, which the button rests on whether
    // or not the hint is there.
    SceneObject& foot = pinned(screen, "AdventureFoot", Anchor::Bottom, {0, 62}, footSize);
    stack(foot, Axis::Vertical, kFootGap, {}, TextAnchor::LowerCenter).stretchAcross = false;
    SceneObject& hintPlate = element(foot, "TapHint", kHintPlate);
    fixedSize(hintPlate, kHintPlate);
    panelBacking(hintPlate, t.plate);
    stack(hintPlate, Axis::Vertical, 0, Padding::symmetric(10, 4), TextAnchor::MiddleCenter);
    Text& hintText = lineLabel(hintPlate, "TapHintText", {}, TextStyle::Heading);
    // The component sits on the screen and not on the plate it switches off, so hiding the plate
    // leaves the object that carries the check active.
    auto& hint = screen.addComponent<TapHint>();
    hint.adventure = manager;
    hint.text = &hintText;
    hint.plate = &hintPlate;
    hintPlate.SetActive(false);

    auto& start = button(foot, kStartAdventureButton, Key(AdventureManager::kStartCaptionKey), ButtonArt::Primary,
                         kStartButton);
    fixedSize(start.sceneObject(), kStartButton);
    // The caption is looked up by the child name "Label", so this depends on the button widget
    // using that name for its text.
    Text& caption = *start.sceneObject().findChild("Label")->getComponent<Text>();
    caption.fontSize = 36;
    start.onClick.AddListener(adventure, &AdventureManager::OnClickStartAdventure);

    adventure.LeftArrow = &previous.sceneObject();
    adventure.RightArrow = &next.sceneObject();
    adventure.StartAdventureButton = &start;
    adventure.StartAdventureCaption = &caption;
}

// No ticket: the ticket, why, and the way back.
void buildTicketPanel(SceneObject& canvas, AdventureManager& adventure) {
    Modal panel = modal(canvas, kTicketInsufficientPanel, Key("Adventure.NoTickets"), {460, 420});
    picture(panel.body, "TicketIcon", kTicketIcon, {88, 88});
    Text& message = label(panel.body, "Message", Key("Adventure.NoTicketsHint"));
    preferSize(message.sceneObject(), {380, 0});
    spacer(panel.body);
    SceneObject& buttons = dialogButtons(panel);
    // The listener keeps a Ref by value and tests it on each press, as the local Modal is gone
    // once this function returns.
    Ref<SceneObject> panelRef(&panel.root);
    button(buttons, kTicketInsufficientCloseButton, Key("Common.GotIt"), ButtonArt::Primary, {240, 80})
        .onClick.AddListener([panelRef] {
            if (panelRef) panelRef->SetActive(false);
        });
    adventure.TicketInsufficientPanel = &panel.root;
}

}  // namespace

// Call once for a fresh scene: it creates a new canvas, camera and manager each time. The manager
// goes on the canvas root before any builder runs, since all of them write into it. The ticket
// panel is added to the root after the screen, as a sibling and not inside it, and the reward
// panel is built from the engine alone, then linked to the manager by its scene object.
void buildAdventureScreen(Engine& engine) {
    auto& root = engine.createObject("AdventureCanvas");
    root.addComponent<Canvas>();
    auto& adventure = root.addComponent<AdventureManager>();
    adventure.adventureSFX = &sound(engine, root, "AdventureSFX", "AdventureStart.wav");

    buildMapWorld(engine, adventure);
    auto& screen = filling(root, "AdventureScreen");
    buildHeader(engine, screen, adventure);
    buildControls(screen, adventure);
    buildTicketPanel(root, adventure);

    auto& rewards = buildRewardPanel(engine);
    adventure.RewardController = &rewards.sceneObject();
}

}  // namespace Vellum::Scenes
