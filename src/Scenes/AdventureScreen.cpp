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
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/RewardPanel.hpp"
#include "Scenes/ScreenButtons.hpp"
#include "Scenes/SummonWidgets.hpp"
#include "Scenes/Widgets.hpp"
#include "Summon/RewardController.hpp"

#include <string>

namespace Vellum::Scenes {

using namespace Platform;
using namespace SummonWidgets;

namespace {

constexpr const char* kBuildingAnimator = "Assets/Resources_moved/探索/building_animator.json";
constexpr const char* kSounds = "Assets/Resources/SoundEffect/";
constexpr const char* kTicketIcon = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/adventureTicket.png";
constexpr Color kPlate{1.0f, 0.97f, 0.9f, 0.94f};
constexpr float kBuildingScale = 0.7f;

void anchor(SceneObject& object, Vec2 at) {
    auto* rect = object.getComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = at;
}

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
        if (plate && plate->activeSelf() != running) plate->SetActive(running);
        if (!running || !text) {
            shownTaps_ = -2;
            return;
        }
        // Set again only when the count moves: the wording follows the language by itself.
        const int taps = adventure->acceptsTaps() ? adventure->currentTapCounts : -1;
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
    cameraObject.transform().setLocalPosition({0, 0, -10});
    auto& camera = cameraObject.addComponent<Camera>();
    camera.orthographicSize = 4.8f;  // 100 screen pixels to a unit on the 960-pixel-high screen
    camera.backgroundColor = {0.99f, 0.95f, 0.88f, 1};

    auto& backdrop = engine.createObject("AdventureBackground").addComponent<SpriteRenderer>();
    backdrop.sortingOrder = 0;

    auto& building = engine.createObject(kAdventureBuilding);
    building.transform().setLocalPosition({0, -0.8f, 0});
    building.transform().setLocalScale({kBuildingScale, kBuildingScale, 1});
    auto& house = building.addComponent<SpriteRenderer>();
    house.sortingOrder = 1;
    building.addComponent<BoxCollider2D>().setSize({4.4f, 4.2f});
    auto& anim = building.addComponent<Animator>(AnimatorController::load(kBuildingAnimator));
    auto& taps = building.addComponent<AdventureTapController>();
    taps.HouseUp = &sound(engine, building, "HouseUpSFX", "HouseUp.wav");
    taps.HouseShaking = &sound(engine, building, "HouseShakingSFX", "HouseShaking.wav");
    taps.HouseDown = &sound(engine, building, "HouseDownSFX", "HouseDown.wav");
    taps.adventure = &adventure;

    adventure.BackgroundImage = &backdrop;
    adventure.ForegroundImage = &house;
    adventure.ForegroundAnim = &anim;
}

void buildHeader(Engine& engine, SceneObject& screen, AdventureManager& adventure) {
    auto& back = addBackButton(engine, screen, kAdventureBackButton);

    auto& tickets = element(engine, "AdventureTickets", screen, {-100, -60}, {170, 64});
    anchor(tickets, {1, 1});
    tickets.addComponent<Image>().color = kPlate;
    picture(engine, "TicketIcon", tickets, {-48, 0}, {64, 64}, kTicketIcon);
    auto& count = label(engine, "AdventureTicketsText", tickets, {42, 0}, {72, 56}, std::string("0"), 32);
    count.alignment = TextAnchor::MiddleLeft;

    auto& plate = element(engine, "MapTitle", screen, {0, -170}, {400, 116});
    anchor(plate, {0.5f, 1});
    plate.addComponent<Image>().color = kPlate;
    auto& title = label(engine, "TitleName", plate, {0, 20}, {380, 56}, {}, 40);
    auto& progress = label(engine, "CollectionProgressText", plate, {0, -30}, {380, 40}, {}, 26);

    auto& grid = element(engine, "CatGrid", screen, {0, -300}, {500, 100});
    anchor(grid, {0.5f, 1});
    grid.addComponent<Image>().color = kPlate;
    // Six icons to a row, the rows (and a short last one) centred in the plate.
    Widgets::cells(grid, 6, {70, 70}, {8, 14}).childAlignment = TextAnchor::MiddleCenter;
    auto& icon = element(engine, "AdventureCatIcon", grid, {0, 0}, {70, 70});
    icon.setTag(AdventureManager::kCatIconTag);
    auto& iconImage = icon.addComponent<Image>();
    iconImage.spritePath = uiArt("cat_icon_unknown.png");
    iconImage.preserveAspect = true;
    icon.addComponent<CatIconController>();
    icon.SetActive(false);

    adventure.BackToMainButton = &back.sceneObject();
    adventure.AdventureTicketsText = &count;
    adventure.TitleName = &title;
    adventure.CollectionProgressText = &progress;
    adventure.CatGrid = &grid;
    adventure.CatIcon = &icon;
}

void buildControls(Engine& engine, SceneObject& screen, AdventureManager& adventure) {
    Ref<AdventureManager> manager(&adventure);
    auto& previous = button(engine, kPrevMapButton, screen, {-214, -40}, "arrow_left.png", {}, kWhite, {88, 88});
    previous.onClick.AddListener(adventure, &AdventureManager::ToPreviousPlace);
    auto& next = button(engine, kNextMapButton, screen, {214, -40}, "arrow_right.png", {}, kWhite, {88, 88});
    next.onClick.AddListener(adventure, &AdventureManager::ToNextPlace);

    auto& start = button(engine, kStartAdventureButton, screen, {0, 110}, "button_primary.png",
                         Key(AdventureManager::kStartCaptionKey), kCaption, {300, 96}, 36);
    anchor(start.sceneObject(), {0.5f, 0});
    start.onClick.AddListener(adventure, &AdventureManager::OnClickStartAdventure);

    auto& hintPlate = element(engine, "TapHint", screen, {0, 215}, {320, 60});
    anchor(hintPlate, {0.5f, 0});
    hintPlate.addComponent<Image>().color = kPlate;
    auto& hintText = label(engine, "TapHintText", hintPlate, {0, 0}, {300, 52}, {}, 28);
    auto& hint = screen.addComponent<TapHint>();
    hint.adventure = manager;
    hint.text = &hintText;
    hint.plate = &hintPlate;
    hintPlate.SetActive(false);

    adventure.LeftArrow = &previous.sceneObject();
    adventure.RightArrow = &next.sceneObject();
    adventure.StartAdventureButton = &start;
    adventure.StartAdventureCaption = start.sceneObject().findChild("Label")->getComponent<Text>();
}

void buildTicketPanel(Engine& engine, SceneObject& canvas, AdventureManager& adventure) {
    auto& panel = modal(engine, kTicketInsufficientPanel, canvas, Key("Adventure.NoTickets"), {460, 400});
    auto& frame = *panel.findChild("Frame");
    picture(engine, "TicketIcon", frame, {0, 30}, {96, 96}, kTicketIcon);
    label(engine, "Message", frame, {0, -50}, {380, 70}, Key("Adventure.NoTicketsHint"), 24);
    Ref<SceneObject> panelRef(&panel);
    button(engine, kTicketInsufficientCloseButton, frame, {0, -130}, "button_primary.png", Key("Common.GotIt"), kCaption,
           {240, 80}, 30)
        .onClick.AddListener([panelRef] {
            if (panelRef) panelRef->SetActive(false);
        });
    adventure.TicketInsufficientPanel = &panel;
}

}  // namespace

void buildAdventureScreen(Engine& engine) {
    auto& root = engine.createObject("AdventureCanvas");
    root.addComponent<Canvas>();
    auto& adventure = root.addComponent<AdventureManager>();
    adventure.adventureSFX = &sound(engine, root, "AdventureSFX", "AdventureStart.wav");

    buildMapWorld(engine, adventure);
    auto& screen = filling(engine, "AdventureScreen", root);
    buildHeader(engine, screen, adventure);
    buildControls(engine, screen, adventure);
    buildTicketPanel(engine, root, adventure);

    auto& rewards = buildRewardPanel(engine);
    adventure.RewardController = &rewards.sceneObject();
}

}  // namespace Vellum::Scenes
