/*
 * Builds the three cat care panels of the home screen (giving gifts, friendship, and the cat's
 * level card) and ties them to its side buttons. Each builder creates the widgets, stores
 * references to them in the panel's controller, and returns that controller, so layout is decided
 * here and behaviour in the controllers. The gift panel is the busiest: its entries, its purchase
 * button and the draggable box all lead to one GiftDisplay, which also holds the level card's
 * controller. As the gift panel is built before the level card, that link is filled in afterwards.
 */
#include "Scenes/CatCarePanels.hpp"

#include "Cats/FriendshipViewController.hpp"
#include "Cats/GiftDisplay.hpp"
#include "Cats/GiftObjectController.hpp"
#include "Cats/PackageController.hpp"
#include "Cats/PackageDraging.hpp"
#include "Collection/CatDataInfo.hpp"
#include "Collection/CatDataInfoController.hpp"
#include "Framework/LocalizedText.hpp"
#include "Platform/Audio/AudioClip.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/TextureCache.hpp"
#include "Platform/Sprites/ParticleSystem.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/CanvasGroup.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectMask2D.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/ScrollRect.hpp"
#include "Platform/UI/Slider.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/ScreenButtons.hpp"
#include "Scenes/Widgets.hpp"

#include <optional>
#include <string>
#include <tuple>

namespace Vellum::Scenes {

using namespace Platform;

namespace {

namespace W = Widgets;

// Keep this in step with kEntrySize: 96 wide plus a gap of 8 makes 104. It is also the width of
// the list's content and the divisor for the number of entries in view.
constexpr float kEntryWidth = 104;  // an entry and the gap to the next, the pager's step
constexpr Vec2 kEntrySize{96, 132};
constexpr Vec2 kGiftPanelSize{422, 300};
constexpr float kFrameInset = 14;  // the frame's art, inside the panel's edges
constexpr float kListHeight = 134;
constexpr float kArrowRoom = 29;  // beside the list, for the arrows hinting at more
constexpr Color kExperienceGreen{0.3f, 0.55f, 0.3f, 1};
constexpr Color kArrowColour{0.62f, 0.42f, 0.3f, 1};
constexpr Color kAttackRed{0.85f, 0.35f, 0.3f, 1};
constexpr Color kLevelOrange{0.85f, 0.4f, 0.2f, 1};

// Looks the theme up from the object given, so callers can pass whichever scene object is at hand.
std::string art(const SceneObject& anyObject, const char* file) { return W::theme(anyObject).art(file); }

// A bar of a track picture with a filling that the slider stretches.
Slider& bar(SceneObject& parent, const std::string& name, Vec2 size, const char* filling) {
    SceneObject& object = W::element(parent, name, size);
    object.addComponent<Image>().spritePath = art(parent, "bar_track.png");
    auto& slider = object.addComponent<Slider>();
    // The slider only displays a value: it takes no input, and its filling takes no presses
    // either. Whoever holds the returned slider sets the amount.
    slider.interactable = false;
    auto& fillImage = W::filling(object, "Fill").addComponent<Image>();
    fillImage.spritePath = art(parent, filling);
    fillImage.raycastTarget = false;
    // The filling starts out covering the whole track; as the slider's fillRect it is then sized
    // by the slider's value.
    slider.fillRect = fillImage.sceneObject().getComponent<RectTransform>();
    return slider;
}

// A line of small text that shrinks to its place.
Text& smallLine(SceneObject& parent, const std::string& name, int size, int smallest, std::optional<Color> colour = {}) {
    Text& line = W::lineLabel(parent, name, {}, W::TextStyle::Small, colour);
    line.fontSize = size;
    line.minFontSize = smallest;
    // Four pixels above the font size give the line its height, so a 16-point name asks for 20 and
    // a 14-point experience line for 18. The width of 0 means the line asks for none of its own.
    W::preferSize(line.sceneObject(), {0, static_cast<float>(size) + 4});
    return line;
}

// One list entry, the template the panel copies for every ordinary gift: the picture, its
// name and experience, and the count held (or the price beside its currency).
SceneObject& giftEntryTemplate(SceneObject& parent) {
    const W::Theme& t = W::theme(parent);
    SceneObject& entry = W::element(parent, "GiftEntry", kEntrySize);
    auto& card = W::panelBacking(entry, t.card);
    auto& button = entry.addComponent<Button>();
    // The card behind the entry is the button's target graphic, so the press shows on the whole
    // card and not on a single picture in it.
    button.targetGraphic = &card;
    auto& controller = entry.addComponent<GiftObjectController>();
    button.onClick.AddListener(controller, &GiftObjectController::SendGift);
    W::stack(entry, Axis::Vertical, 0, W::Padding::symmetric(3, 6), TextAnchor::UpperCenter);
    // The controller's five fields are filled here, in the order the parts stand in the entry. A
    // part added to the entry needs a field in the controller as well, or nothing can update it
    // for a gift.
    controller.icon = &W::picture(entry, "Icon", "", {56, 56});
    controller.nameText = &smallLine(entry, "Name", 16, 11);
    controller.experienceText = &smallLine(entry, "Experience", 14, 10, kExperienceGreen);
    SceneObject& countLine = W::row(entry, "CountLine", 2);
    W::preferSize(countLine, {0, 30});
    controller.costTypeIcon = &W::picture(countLine, "CostIcon", "", {26, 26});
    Text& count = W::lineLabel(countLine, "Count", {}, W::TextStyle::Caption);
    W::preferSize(count.sceneObject(), {0, 28});
    controller.countText = &count;
    // The pattern stays switched off, so it does not appear as a gift itself.
    entry.SetActive(false);
    return entry;
}

// An arrow beside the list, shown while more gifts lie that way (its place stays, so the
// list does not move when it comes and goes).
SceneObject& moreArrow(SceneObject& row, const char* name, const char* glyph) {
    SceneObject& place = W::element(row, std::string(name) + "Place", {kArrowRoom, kListHeight});
    W::stack(place, Axis::Vertical, 0, {}, TextAnchor::MiddleCenter);
    W::fixedSize(place, {kArrowRoom, kListHeight});
    // The glyph is passed as a plain string and not as a Key, since an arrow needs no translation.
    Text& arrow = W::lineLabel(place, name, LocalText(std::string(glyph)), W::TextStyle::Title, kArrowColour);
    arrow.fontSize = 44;
    arrow.sceneObject().SetActive(false);
    // The inner arrow is returned, not its place. Switching off the place instead would take its
    // 29 pixels out of the row and shift the list.
    return arrow.sceneObject();
}

// The ordinary gifts side by side in a pager that snaps to an entry, between the arrows.
void giftList(SceneObject& frame, GiftDisplay& display) {
    SceneObject& area = W::row(frame, "GiftListArea", 0);
    W::preferSize(area, {0, kListHeight});
    // The row's parts are created from left to right: this arrow, the view, then the other arrow.
    // Moving one of these steps moves the part on screen.
    display.moreToTheLeft = &moreArrow(area, "MoreGiftsLeft", "‹");
    SceneObject& view = W::element(area, "GiftListView", {0, kListHeight});
    W::flexible(view, 1, 0);
    view.addComponent<RectMask2D>();
    // With alpha 0 the picture is unseen. It gives the view a surface for presses and drags
    // between the entries, so its raycastTarget is left alone, unlike that of the decorative
    // pictures.
    view.addComponent<Image>().color = {1, 1, 1, 0};
    auto& scroll = view.addComponent<ScrollRect>();
    scroll.vertical = false;
    scroll.paged = true;
    scroll.pageSpacing = kEntryWidth;
    // The pager lays the entries out side by side itself.
    SceneObject& content = W::element(view, "GiftListContent", {kEntryWidth, kListHeight});
    scroll.content = content.getComponent<RectTransform>();
    display.giftList = &scroll;
    display.giftListContent = &content;
    display.moreToTheRight = &moreArrow(area, "MoreGiftsRight", "›");
    // The view is 422 less 28 of frame and 58 of arrow room, so 336 wide; 336 / 104 is 3.23, and
    // the cast cuts it to 3. An entry that is only partly visible is not counted.
    display.entriesInView = static_cast<int>((kGiftPanelSize.x - 2 * kFrameInset - 2 * kArrowRoom) / kEntryWidth);
}

// A picture at a point of its parent (see `Widgets::pinned`), taking no press.
Image& pinnedPicture(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                     std::string path) {
    auto& image = W::pinned(parent, name, anchor, offset, size).addComponent<Image>();
    image.spritePath = std::move(path);
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

// The bonus gift: the multiplier (its five children are its lights, its "X1" over its face)
// and the purchase, its caption beside the price.
void bonusPurchase(SceneObject& frame, GiftDisplay& display) {
    const W::Theme& t = W::theme(frame);
    SceneObject& actions = W::row(frame, "GiftActions", 16, W::Padding::symmetric(28, 0));
    W::preferSize(actions, {0, 72});
    SceneObject& place = W::element(actions, "MultiplierPlace", {150, 72});
    Button& multiplier = W::iconButton(place, kCostMultiplierButton, t.secondaryButton);
    // The button fills its 150 by 72 place, and with preserveAspect off its art is stretched to
    // that shape instead of keeping its own proportions.
    multiplier.sceneObject().getComponent<RectTransform>()->stretch();
    multiplier.sceneObject().getComponent<Image>()->preserveAspect = false;
    // The lights stand 22 apart around the middle: i from 0 to 4 gives x of -44, -22, 0, 22 and
    // 44, and at 20 wide they leave gaps of 2. Only the first is lit at the start, which goes with
    // the "X1" below.
    for (int i = 0; i < 5; ++i) {
        pinnedPicture(multiplier.sceneObject(), "Light" + std::to_string(i + 1), W::Anchor::Bottom,
                      {22.0f * static_cast<float>(i - 2), 7}, {20, 20}, art(frame, "light_on.png"))
            .sceneObject()
            .SetActive(i == 0);
    }
    display.multiplierButton = &multiplier.sceneObject();
    multiplier.onClick.AddListener(display, &GiftDisplay::OnClickMultiplierButton);
    // The face is a child of the place and not of the button, so that the lights remain the
    // button's own children. It is created after the button and so lies over it.
    SceneObject& face = W::filling(place, "MultiplierFace", {0, 0, 6, 24});
    W::stack(face, Axis::Vertical, 0, {}, TextAnchor::MiddleCenter);
    display.multiplierText = &W::lineLabel(face, "MultiplierText", std::string("X1"), W::TextStyle::Button);

    // The spacer takes the free width, keeping the multiplier at the left end of the row and the
    // purchase at the right.
    W::spacer(actions);
    Button& purchase = W::iconButton(actions, kPurchaseButton, t.primaryButton, {204, 72});
    purchase.sceneObject().getComponent<Image>()->preserveAspect = false;
    purchase.onClick.AddListener(display, &GiftDisplay::PurchaseGiftItem);
    SceneObject& caption = W::row(purchase.sceneObject(), "Caption", 4, {14, 14, 6, 12});
    Text& bonus = W::lineLabel(caption, "BonusCaption", Key("Shop.BuyMore"), W::TextStyle::Body, t.ink);
    bonus.minFontSize = 12;  // "Buy more" shrinks to the room "加購" leaves
    W::preferSize(bonus.sceneObject(), {64, 36});
    display.balanceIcon = &W::picture(caption, "BonusCurrency", "", {38, 38});
    Text& price = W::lineLabel(caption, "BonusPrice", {}, W::TextStyle::Button, t.ink);
    price.fontSize = 26;
    W::preferSize(price.sceneObject(), {72, 36});
    display.priceText = &price;
}

// The box: its picture, five slots on its face, and the drag onto the cat.
SceneObject& giftBox(SceneObject& place, GiftDisplay& display) {
    // The drag moves the box itself: no container places it.
    SceneObject& box = W::pinned(place, kGiftBox, W::Anchor::Top, {0, 0}, {132, 132});
    // The place this box stands in is a vertical stack, which would put the box back in its own
    // spot on each layout; ignoring the layout leaves the position to the drag.
    box.addComponent<LayoutElement>().ignoreLayout = true;
    box.addComponent<Image>().spritePath = art(place, "gift_box.png");
    box.addComponent<CanvasGroup>();
    auto& slots = box.addComponent<PackageController>();
    // Three slots over two, on the box's face.
    const Vec2 places[] = {{-34, 4}, {0, 4}, {34, 4}, {-17, -30}, {17, -30}};
    // Entry i of both arrays belongs to slot i + 1, so the fields pack1 to pack5 can be filled in
    // a loop. Both arrays must hold at least PackageController::kSlots entries, or the loop reads
    // past their ends.
    Ref<Image>* refs[] = {&slots.pack1, &slots.pack2, &slots.pack3, &slots.pack4, &slots.pack5};
    for (int i = 0; i < PackageController::kSlots; ++i) {
        // Slots are 36 wide but 34 apart, so neighbours overlap by 2. Each starts without a
        // picture and switched off, which makes an empty box show its bare face.
        auto& image = pinnedPicture(box, "Slot" + std::to_string(i + 1), W::Anchor::Centre, places[i], {36, 36}, "");
        image.sceneObject().SetActive(false);
        *refs[i] = &image;
    }
    // The links run both ways: the drag reaches the display, and the display reaches the box. The
    // display must therefore exist before the box is built.
    auto& drag = box.addComponent<PackageDraging>();
    drag.giftDisplay = &display;
    display.giftBox = &box;
    return box;
}

}  // namespace

// Builds the card inside a holder that fills the canvas. The holder carries both the flow graph
// and the controller, and the controller gets that holder as its catStatPanel; the card inside
// carries the CatDataInfo with the texts, portrait, bar and sound. The returned controller is what
// other panels use to reach the card.
CatDataInfoController& buildCatLevelPanel(Engine& engine, SceneObject& canvasRoot) {
    SceneObject& holder = W::filling(canvasRoot, kCatStatPanel);
    auto& graph = holder.addComponent<FlowGraph>();
    // Without a registry the graph cannot be loaded. The error is logged and building goes on, so
    // the caller still gets a controller to refer to.
    if (auto* registry = engine.facility<StateBehaviourRegistry>()) {
        graph.LoadFromAsset(CatDataInfoController::kFlowGraphAsset, *registry);
    } else {
        Log::error("The cat level panel has no state behaviour registry; it will not show");
    }

    // The card slides down from above the screen (its flow graph moves it): the cat's
    // portrait beside its name and attack, the level and what the box brought on the right,
    // the experience bar along the bottom.
    SceneObject& card = W::pinned(holder, kCatLevelPanel, W::Anchor::Top, {0, -142}, {480, 240});
    card.addComponent<Image>().spritePath = art(canvasRoot, "level_card.png");
    // The card is for looking at only: with its raycasts off, presses go through to what lies
    // beneath it.
    card.addComponent<CanvasGroup>().blocksRaycasts = false;
    auto& info = card.addComponent<CatDataInfo>();
    W::stack(card, Axis::Vertical, 8, {36, 40, 34, 26}, TextAnchor::UpperCenter);
    SceneObject& top = W::row(card, "CatInfoRow", 14, {}, TextAnchor::MiddleLeft);
    // The row takes the height the bar leaves: 240 less 60 of padding, a gap of 8 and the bar's 40
    // is 132, enough for the portrait's 112.
    W::flexible(top, 1, 1);
    info.catPortrait = &W::picture(top, "CatPortrait", "", {112, 112});
    SceneObject& about = W::column(top, "CatAbout", 4, {}, TextAnchor::MiddleLeft);
    W::flexible(about, 1, 0);
    Text& name = W::lineLabel(about, "CatName", {}, W::TextStyle::Title);
    name.fontSize = 30;
    name.alignment = TextAnchor::MiddleLeft;
    W::preferLineHeight(name.sceneObject());
    info.catName = &name;
    SceneObject& attack = W::row(about, "AttackLine", 10, {}, TextAnchor::MiddleLeft);
    W::preferSize(attack, {0, 36});
    W::lineLabel(attack, "AtkCaption", std::string("ATK"), W::TextStyle::Body, kAttackRed);
    Text& atk = W::lineLabel(attack, "CatATK", {}, W::TextStyle::Body);
    atk.fontSize = 26;
    atk.alignment = TextAnchor::MiddleLeft;
    W::flexible(atk.sceneObject(), 1, 0);
    info.catATK = &atk;
    SceneObject& progress = W::column(top, "LevelColumn", 2, {}, TextAnchor::MiddleCenter);
    // The column is fixed so that changing texts cannot push the name aside. Its content needs 52
    // + 2 + 30 = 84 of the 100 in height, which leaves the level a little room to swell.
    W::fixedSize(progress, {130, 100});
    Text& level = W::lineLabel(progress, "LevelText", {}, W::TextStyle::Title, kLevelOrange);
    level.fontSize = 36;
    W::preferSize(level.sceneObject(), {0, 52});
    info.levelText = &level;
    // The level swells with a fanfare as each is reached.
    Text& gained = W::lineLabel(progress, "ExpGained", {}, W::TextStyle::Caption, kExperienceGreen);
    gained.fontSize = 22;
    W::preferSize(gained.sceneObject(), {0, 30});
    info.expGained = &gained;
    // The padding of 36 and 40 leaves 404 of the card's 480 in width, so a bar of 400 just fits.
    Slider& experience = bar(card, "ExpBar", {400, 40}, "bar_exp.png");
    info.expBar = &experience;
    // The text area is added to the bar after its filling, so the numbers are drawn over the
    // filling and not under it.
    Text& amount = W::lineLabel(W::filling(experience.sceneObject(), "ExpAmountArea", W::Padding::symmetric(40, 2)),
                                "ExpAmount", {}, W::TextStyle::Caption);
    amount.fontSize = 22;
    amount.sceneObject().getComponent<RectTransform>()->stretch();
    info.expAmount = &amount;
    // The sound is only prepared here; CatDataInfo gets the source and has to start it.
    auto& fanfare = card.addComponent<AudioSource>();
    fanfare.clip = AudioClip::Load("Assets/Resources/SoundEffect/LevelUp.wav");
    fanfare.outputAudioMixerGroup = "sfx";
    info.levelUpSound = &fanfare;

    auto& controller = holder.addComponent<CatDataInfoController>();
    controller.catStatPanel = &holder;

    // Sparkles over the cat while the panel is up.
    SceneObject& sparkles = engine.createObject("LevelUpSparkles");
    sparkles.transform().setPosition({0, -0.4f, 0});
    auto& particles = sparkles.addComponent<ParticleSystem>();
    particles.sortingOrder = 50;
    // At 14 a second, each living 0.6 to 1.2 seconds, roughly 8 to 17 sparkles are in the air at
    // once.
    particles.emissionRate = 14;
    particles.startLifetimeMin = 0.6f;
    particles.startLifetimeMax = 1.2f;
    particles.startSpeedMin = 0.6f;
    particles.startSpeedMax = 1.6f;
    particles.startSize = 0.45f;
    particles.coneAngle = 140;
    particles.shapeRadius = 1.2f;
    particles.startColor = {1, 1, 1, 1};
    // The picture is optional: with no texture cache, or when loading fails, the sprite stays
    // unset and the panel is still built.
    if (auto* cache = textureCache()) {
        auto loaded = cache->loadSprite(art(canvasRoot, "sparkle.png"));
        if (loaded.success) particles.sprite = loaded.sprite;
    }
    controller.particleEffect = &particles;
    return controller;
}

// Builds the gift panel and returns its display, with the panel switched off. The level panel may
// be null here when it does not exist yet; the caller then has to set catStatController itself, as
// addCatCareToHome does.
GiftDisplay& buildGiftPanel(Engine& engine, SceneObject& canvasRoot, SceneObject* rewardControl,
                            CatDataInfoController* levelPanel) {
    (void)engine;
    const W::Theme& t = W::theme(canvasRoot);
    // Top left, clear of the side buttons on the right and of most of the cat. Not a modal:
    // the box below it is dragged onto the cat while it is open.
    SceneObject& panel = W::pinned(canvasRoot, kGiftList, W::Anchor::TopLeft, {8, -136}, kGiftPanelSize);
    auto& display = panel.addComponent<GiftDisplay>();
    display.rewardControl = rewardControl;
    display.catStatController = levelPanel;

    // The frame: the title, the list, the bonus purchase.
    SceneObject& frame = W::filling(panel, "Frame");
    frame.addComponent<Image>().spritePath = t.art(t.panelFrame);
    W::stack(frame, Axis::Vertical, 2, {kFrameInset, kFrameInset, 18, 18}, TextAnchor::UpperCenter);
    Text& title = W::lineLabel(frame, "Title", Key("CatCare.GiveGift"), W::TextStyle::Title);
    // That makes 422 - 164 = 258. The close button reaches 74 in from the right edge (14 of inset
    // and 60 of width), so the 82 kept free on each side clears it by 8.
    W::preferSize(title.sceneObject(), {kGiftPanelSize.x - 2 * 82, 40});  // clear of the paw and the close button
    Button& close = W::iconButton(frame, kGiftListCloseButton, t.closeButton, {60, 60});
    W::pin(close.sceneObject(), W::Anchor::TopRight, {-14, -14});
    // The frame is a vertical stack; without this the button would be given a line of its own
    // under the title and lose its corner.
    close.sceneObject().addComponent<LayoutElement>().ignoreLayout = true;
    Ref<SceneObject> target(&panel);
    close.onClick.AddListener([target] {
        if (target) target->SetActive(false);
    });
    giftList(frame, display);
    // Of the 264 inside the padding, the title, list and purchase row take 40 + 134 + 72 and three
    // gaps take 6, so this spacer gets the remaining 12 and holds the purchase row at the bottom.
    W::spacer(frame);
    bonusPurchase(frame, display);
    // The pattern is kept under the panel and not in the list's content, so the content holds no
    // child that is not a gift to show.
    display.giftEntryTemplate = &giftEntryTemplate(panel);

    // The box, below the panel beside the cat, over its hint.
    SceneObject& boxPlace = W::pinned(panel, "GiftBoxPlace", W::Anchor::BottomLeft, {0, -367}, {190, 190});
    // The box's place lies outside the panel's edges but is its child, so closing the panel hides
    // the box too. The box ignores this stack and hangs from the top, 132 of the 190 in height;
    // the stack sets the hint at the bottom in the 58 that remain.
    W::stack(boxPlace, Axis::Vertical, 0, {}, TextAnchor::LowerCenter);
    giftBox(boxPlace, display);
    Text& hint = W::lineLabel(boxPlace, "GiftBoxHint", Key("CatCare.DragOntoCat"), W::TextStyle::Caption);
    hint.minFontSize = 14;
    W::preferLineHeight(hint.sceneObject());

    panel.SetActive(false);
    return display;
}

// Builds the friendship panel and returns its view. The view sits on the modal's root, so
// switching its scene object on or off opens or closes the whole panel.
FriendshipViewController& buildFriendshipPanel(Engine& engine, SceneObject& canvasRoot, SceneObject* rewardControl) {
    (void)engine;
    namespace W = Widgets;
    const W::Theme& t = W::theme(canvasRoot);
    W::Modal panel = W::modal(canvasRoot, kFriendshipPanel, Key("Common.Friendship"), {500, 660});
    auto& view = panel.root.addComponent<FriendshipViewController>();
    view.rewardController = rewardControl;
    W::closeButton(panel, kFriendshipCloseButton);

    // The level on a heart beside the points toward the next one.
    SceneObject& header = W::row(panel.body, "FriendshipHeader", 10, {}, TextAnchor::MiddleLeft);
    W::preferSize(header, {0, 72});
    W::picture(header, "FriendshipHeart", art(canvasRoot, "heart.png"), {64, 64});
    Text& level = W::lineLabel(header, "FriendshipLevel", {}, W::TextStyle::Title);
    level.alignment = TextAnchor::MiddleLeft;
    W::preferSize(level.sceneObject(), {64, 48});
    SceneObject& points = W::column(header, "PointsColumn", 4, {}, TextAnchor::MiddleCenter);
    W::flexible(points, 1, 0);
    W::lineLabel(points, "PointsCaption", Key("Friendship.Points"), W::TextStyle::Caption);
    Slider& pointsBar = bar(points, "FriendshipPoints", {260, 34}, "bar_friendship.png");
    W::preferSize(pointsBar.sceneObject(), {260, 34});
    view.friendshipLevel = &level;
    view.friendshipPointsProgress = &pointsBar;
    // The text lies over the bar in an area of its own, so it keeps its full width however short
    // the filling is.
    Text& pointsText = W::lineLabel(W::filling(pointsBar.sceneObject(), "PointsArea", W::Padding::symmetric(8, 2)),
                                    "FriendshipPointsText", {}, W::TextStyle::Caption);
    pointsText.sceneObject().getComponent<RectTransform>()->stretch();
    view.friendshipPointsText = &pointsText;

    // The three quests: a picture, the task (shrinking to its place) and the claim.
    Ref<FriendshipViewController> target(&view);
    // The index ties everything in a row together: i = 0 makes "FriendshipQuest1", fills the
    // quest1 fields, comes first in questRows and claims with MarkQuestCompleted(0). The names
    // count from 1, the calls from 0.
    for (int i = 0; i < FriendshipViewController::kSlots; ++i) {
        SceneObject& row = W::row(panel.body, "FriendshipQuest" + std::to_string(i + 1), 10, W::Padding::symmetric(10, 8),
                                  TextAnchor::MiddleLeft);
        W::preferSize(row, {436, 100});
        W::panelBacking(row, t.card);
        auto& image = W::element(row, "QuestImage", {84, 84}).addComponent<Image>();
        image.preserveAspect = true;
        Text& text = W::label(row, "QuestText", {}, W::TextStyle::Caption);
        text.fontSize = 22;
        text.alignment = TextAnchor::MiddleLeft;
        text.fit = TextFit::Shrink;
        text.minFontSize = 14;
        // The text asks for no width and takes what is left: 436 less 20 of padding, 20 of gaps,
        // 84 of picture and 108 of button is 204. A longer task shrinks down to size 14.
        W::flexible(W::preferSize(text.sceneObject(), {0, 84}).sceneObject(), 1, 0);
        Button& claim = W::button(row, "FriendshipQuestButton" + std::to_string(i + 1), Key("Common.Claim"), W::ButtonArt::Primary,
                                  {108, 58});
        // The claim starts out disabled, so nothing can be claimed before the view enables the
        // button.
        claim.interactable = false;
        // Both the Ref and i are copied into the listener, since the loop's variables are gone by
        // the time of a press.
        claim.onClick.AddListener([target, i] {
            if (target) target->MarkQuestCompleted(i);
        });
        SetText(*claim.sceneObject().getComponentInChildren<Text>(true), "Common.Claim");
        view.questRows.emplace_back(&row);
        if (i == 0) {
            view.quest1Image = &image, view.quest1Text = &text, view.quest1Button = &claim;
        } else if (i == 1) {
            // The last branch takes each index from 2 up, so it suits exactly three slots; a
            // fourth would overwrite the quest3 fields.
            view.quest2Image = &image, view.quest2Text = &text, view.quest2Button = &claim;
        } else {
            view.quest3Image = &image, view.quest3Text = &text, view.quest3Button = &claim;
        }
    }

    // Level 100: a finished state where the quests were.
    SceneObject& maxed = W::column(panel.body, "FriendshipMaxed", 12, W::Padding::symmetric(20, 16), TextAnchor::MiddleCenter);
    W::preferSize(maxed, {436, 300});
    W::panelBacking(maxed, t.card);
    W::picture(maxed, "MaxedHeart", art(canvasRoot, "heart.png"), {150, 150});
    Text& maxedText = W::label(maxed, "MaxedText", {}, W::TextStyle::Heading);
    maxedText.fit = TextFit::Shrink;
    maxedText.minFontSize = 18;
    W::preferSize(maxedText.sceneObject(), {396, 96});
    SetText(maxedText, "Friendship.Maxed");
    // The view holds both this state and questRows, which lets it swap one for the other. At the
    // start the rows show and this is hidden.
    maxed.SetActive(false);
    view.maxedState = &maxed;

    // What is left to do beside the level-up.
    W::spacer(panel.body);
    SceneObject& footer = W::row(panel.body, "FriendshipFooter", 16, {}, TextAnchor::MiddleCenter);
    W::preferSize(footer, {0, 76});
    Text& indicator = W::lineLabel(footer, "FriendshipUpgradeIndicator", Key("Common.NotYet"), W::TextStyle::Body);
    indicator.fontSize = 26;
    W::preferSize(indicator.sceneObject(), {130, 40});
    Button& upgrade = W::button(footer, kFriendshipUpgradeButton, Key("CatCare.RaiseFriendship"), W::ButtonArt::Primary, {220, 76});
    // The button begins disabled, in agreement with the "not yet" text beside it; the view gets
    // both and must change them together.
    upgrade.interactable = false;
    upgrade.onClick.AddListener(view, &FriendshipViewController::UpgradeCatFriendship);
    view.friendshipUpgradeButton = &upgrade;
    view.friendshipUpgradeIndicateText = &indicator;
    return view;
}

// Call this after the home view has its side column. All three panels are built first, and the
// level card comes last, so it lies over the other two. Without the column the panels exist but
// nothing here opens them; that is logged and the function returns early.
void addCatCareToHome(Engine& engine, SceneObject& homeView, SceneObject* rewardControl) {
    GiftDisplay& gifts = buildGiftPanel(engine, homeView, rewardControl, nullptr);
    FriendshipViewController& friendship = buildFriendshipPanel(engine, homeView, rewardControl);
    CatDataInfoController& level = buildCatLevelPanel(engine, homeView);
    // Replaces the null passed above, now that the level card exists.
    gifts.catStatController = &level;

    SceneObject* column = homeView.findChild(kHomeSideButtons);
    if (!column) {
        Log::error("Home: no side column \"HomeSideButtons\"; the gift box and friendship cannot be opened");
        return;
    }
    Ref<SceneObject> giftPanel(&gifts.sceneObject());
    Ref<SceneObject> friendshipPanel(&friendship.sceneObject());
    addHomeSideButton(engine, *column, kGiftBoxButton, art(homeView, "side_gift.png"), Key("Home.GiftBox"))
        .onClick.AddListener([giftPanel, friendshipPanel] {
            // Friendship is closed before the gift panel is toggled, so the two side buttons do
            // not leave both open. With friendship showing and gifts hidden, one press swaps them;
            // a second press hides the gifts and leaves both closed.
            if (friendshipPanel) friendshipPanel->SetActive(false);
            if (giftPanel) giftPanel->SetActive(!giftPanel->activeSelf());
        });
    addHomeSideButton(engine, *column, kFriendshipButton, art(homeView, "side_friendship.png"), Key("Common.Friendship"))
        .onClick.AddListener([giftPanel, friendshipPanel] {
            if (giftPanel) giftPanel->SetActive(false);
            // This one opens and does not toggle: a second press leaves the panel as it is, and
            // closing is left to the panel's own button.
            if (friendshipPanel) friendshipPanel->SetActive(true);
        });
}

}  // namespace Vellum::Scenes
