/*
 * Builds the cat collection screen: a book of cards with filter tabs, and a page about one cat
 * with its friendship letters, story and stars. One handler object holds the page manager, and
 * both the book and the cat page are built under it and given that manager. The builders create
 * and lay out the parts and connect the presses. Labels for a cat's own data start empty, and the
 * controllers get pointers to them and to the other parts they work with. The card template and
 * the cat page are switched off only after they are fully wired.
 */
#include "Scenes/CollectionScreen.hpp"

#include "Collection/CardController.hpp"
#include "Collection/CatCollectionsPageManager.hpp"
#include "Collection/CatInfoController.hpp"
#include "Collection/SelectText.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Slider.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/RewardPanel.hpp"
#include "Scenes/ScreenButtons.hpp"
#include "Scenes/Widgets.hpp"
#include "Summon/RewardController.hpp"

#include <array>
#include <string>

namespace Vellum::Scenes {

using namespace Platform;
using namespace Widgets;

namespace {

constexpr Color kBarBack{0.87f, 0.8f, 0.72f, 1};
constexpr Color kBarFill{1.0f, 0.72f, 0.3f, 1};
// Serves both as the size of the card template and as the cell size of the grid, so the two cannot
// drift apart. Three cards and the two gaps of 14 between them take 3 * 150 + 2 * 14 = 478 across.
constexpr Vec2 kCardSize{150, 224};

// A bar the game fills (the player cannot drag it), with its figures ("Text") on it.
Slider& progressBar(SceneObject& parent, const char* name, const char* textName, Vec2 size, int fontSize_) {
    // The bar, its fill and its figures are separate objects: the slider sits on the bar and is
    // given the fill's rectangle, while the figures are a text the slider knows nothing about.
    // Whoever changes the value has to set the text as well, which is why the controllers are
    // handed both.
    auto& bar = element(parent, name, size);
    bar.addComponent<Image>().color = kBarBack;
    auto& fill = parent.engine().createObject("Fill", &bar);
    auto& fillRect = fill.addComponent<RectTransform>();
    // Both anchors have x = 0 and the size is zero, so the fill starts with no width at the bar's
    // left edge, while the anchors from 0 to 1 in y keep it as tall as the bar.
    fillRect.anchorMin = {0, 0};
    fillRect.anchorMax = {0, 1};
    fillRect.sizeDelta = {0, 0};
    fill.addComponent<Image>().color = kBarFill;
    auto& slider = bar.addComponent<Slider>();
    slider.fillRect = &fillRect;
    slider.interactable = false;
    slider.disabledColor = slider.normalColor;  // a bar, not a control: no greyed look
    // The negative insets let the text area reach past the bar, because the bars are only 16 and
    // 22 high and the figures need more room than that.
    SceneObject& textArea = filling(bar, std::string(textName) + "Area", {0, 0, -4, -4});
    Text& figures = lineLabel(textArea, textName, {}, TextStyle::Small);
    figures.fontSize = fontSize_;
    figures.sceneObject().getComponent<RectTransform>()->stretch();
    return slider;
}

// ---- The book ----

// A card: the cat's picture, its name beside its level, and its star progress.
SceneObject& buildCardTemplate(SceneObject& content) {
    // The card is built inside the scrolling content itself, and its inner sizes depend on
    // kCardSize: 150 less 12 on either side leaves the 126 of the picture. In height, 150 for the
    // picture, 30 for the name line, 16 for the bar and two gaps of 4 make 204 of the 208 left
    // inside the padding. Anything added to the stack needs a taller card.
    auto& card = element(content, "CollectionCard", kCardSize);
    card.setTag(CatCollectionsPageManager::kCardTag);
    auto& frame = card.addComponent<Image>();
    frame.spritePath = theme(content).art("card_frame.png");
    auto& button = card.addComponent<Button>();
    button.targetGraphic = &frame;
    auto& controller = card.addComponent<CardController>();
    stack(card, Axis::Vertical, 4, {12, 12, 8, 8}, TextAnchor::UpperCenter).stretchAcross = true;

    SceneObject& pictures = element(card, "CardPicture", {126, 150});
    // The found and not-found pictures fill the same area and both are left active here. The
    // card's controller receives the two of them.
    auto& discover = filling(pictures, "DiscoverCard").addComponent<Image>();
    discover.preserveAspect = true;
    auto& unknown = filling(pictures, "UnknowCard").addComponent<Image>();
    unknown.preserveAspect = true;
    // "Not found yet" on a plate at the foot of the undiscovered cat's card (shown with it).
    SceneObject& plate = pinned(unknown.sceneObject(), "UndiscoveredPlate", Anchor::Bottom, {0, 10}, {92, 24});
    plate.addComponent<Image>().spritePath = theme(content).art(theme(content).counterArt);
    SceneObject& plateLine = filling(plate, "Line", Padding::symmetric(9, 1));
    stack(plateLine, Axis::Vertical, 0, {}, TextAnchor::MiddleCenter);
    lineLabel(plateLine, "UndiscoveredText", Key("Collection.Undiscovered"), TextStyle::Small).minFontSize = 10;
    SceneObject& nameLine = row(card, "NameLine", 4, {}, TextAnchor::MiddleLeft);
    preferSize(nameLine, {0, 30});
    auto& name = lineLabel(nameLine, "CatName", {}, TextStyle::Caption);
    name.alignment = TextAnchor::MiddleLeft;
    name.minFontSize = 13;
    // The name takes the width that is left over, which pushes the level to the right edge; a long
    // name gives way before the level does.
    flexible(preferSize(name.sceneObject(), {0, 30}).sceneObject(), 1, 0);
    auto& level = lineLabel(nameLine, "CatLv", {}, TextStyle::Small);
    level.fontSize = 18;
    level.alignment = TextAnchor::MiddleRight;
    auto& bar = progressBar(card, "StarProgress", "StarProgressText", {124, 16}, 14);

    controller.button = &button;
    controller.discoverCard = &discover;
    controller.unknowCard = &unknown;
    controller.catName = &name;
    controller.catLv = &level;
    controller.starProgress = &bar;
    // Looks the figures up by type, so they must stay the first Text under the bar. A second label
    // placed ahead of them would be picked up instead.
    controller.starProgressText = bar.sceneObject().getComponentInChildren<Text>(true);
    // Switched off because it is a model for cards and not the card of a cat, though it sits in
    // the same content as the list.
    card.SetActive(false);
    return card;
}

// The tab's index is also the filter number given to the manager: 0 is all cats, 1 to 5 are S, A,
// B, C and D. Reordering the captions therefore changes which filter a tab asks for. The first
// caption is blank because tab 0 takes its text from the localized key.
void buildTabs(SceneObject& book, CatCollectionsPageManager& manager) {
    static constexpr std::array<const char*, 6> kCaptions{"", "S", "A", "B", "C", "D"};
    SceneObject& tabs = row(book, "CollectionTabs", 4);
    preferSize(tabs, {516, 64});
    std::array<Ref<Image>, 6> tabImages;
    std::array<Ref<SelectText>, 6> tabLabels;
    // The tabs are made in a first pass and their presses connected in a second, because each
    // handler copies the full arrays of images and labels. Connected in this loop, the first tab
    // would hold a copy with only its own entry filled.
    for (int i = 0; i < 6; ++i) {
        const std::string name = std::string(kCollectionFilterPrefix) + std::to_string(i);
        auto& tab = button(tabs, name, i == 0 ? Key("Collection.All") : LocalText(std::string(kCaptions[static_cast<std::size_t>(i)])),
                           ButtonArt::Secondary, {80, 56});
        auto* image = tab.sceneObject().getComponent<Image>();
        image->spritePath = theme(book).art(i == 0 ? "tab_selected.png" : "tab.png");
        tabImages[static_cast<std::size_t>(i)] = image;
        // Relies on the button helper naming its text object "Label"; the result is used without a
        // null test.
        tabLabels[static_cast<std::size_t>(i)] = &tab.sceneObject().findChild("Label")->addComponent<SelectText>();
    }
    Ref<CatCollectionsPageManager> book_(&manager);
    const std::string art = theme(book).artFolder;
    for (int i = 0; i < 6; ++i) {
        // Finds the tab by its place in the row, so the row must hold nothing ahead of or between
        // the six buttons.
        auto* tab = tabs.child(static_cast<std::size_t>(i))->getComponent<Button>();
        // Everything is captured by value, since the locals are gone by the time of a press. The
        // Refs are tested before use, and the art folder is copied so that the handler needs no
        // theme.
        tab->onClick.AddListener([book_, tabImages, tabLabels, i, art] {
            if (!book_) return;
            // Repaints all six tabs and not just the pressed one, so no record of the previous
            // choice is needed. Pressing "A" (i = 2) gives tab 2 the selected art and the other
            // five the plain one, then asks the manager for filter 2.
            for (int j = 0; j < 6; ++j) {
                if (auto* image = tabImages[static_cast<std::size_t>(j)].get()) {
                    image->spritePath = art + (j == i ? "tab_selected.png" : "tab.png");
                }
                if (auto* text = tabLabels[static_cast<std::size_t>(j)].get()) {
                    j == i ? text->OnSelect() : text->OnDeselect();
                }
            }
            book_->SelectListFilter(i);
        });
    }
}

// Fills in the manager's book fields as it goes, so the caller can ignore the returned object. The
// order of creation is the order down the page: title, progress, tabs, cards.
SceneObject& buildBook(Engine& engine, SceneObject& canvas, CatCollectionsPageManager& manager) {
    auto& book = filling(canvas, "CatCollectionPanel");
    book.addComponent<Image>().spritePath = theme(canvas).art("book_paper.png");
    addBackButton(engine, book, kCollectionBackButton);

    // Title, progress, the tier tabs and the cards below them, one under another.
    SceneObject& page = column(book, "BookColumn", 8, {12, 12, 34, 20});
    auto& title = lineLabel(page, "CollectionTitle", Key("Home.Collection"), TextStyle::Title);
    title.fontSize = 40;
    preferSize(title.sceneObject(), {300, 60});
    auto& progress = lineLabel(page, "CollectionProgressText", {}, TextStyle::Heading);
    preferSize(progress.sceneObject(), {420, 44});
    buildTabs(page, manager);

    // The cards scroll in a viewport below the tabs, three to a row.
    SceneObject& content = scrollCells(page, "CollectionViewport", "CollectionContent", 3, kCardSize, {14, 12},
                                       Padding::symmetric(0, 12));
    // A short last row starts at the left like the rows above it: with seven cards, the seventh
    // stands under the fourth.
    content.getComponent<GridLayout>()->centreLastRow = false;

    manager.collectionProgressText = &progress;
    manager.contentView = &content;
    manager.cardTemplate = &buildCardTemplate(content);
    manager.catCollectionPanel = &book;
    return book;
}

// ---- The cat page ----

Button& letterButton(SceneObject& letters, int level, CatInfoController& page, Ref<SceneObject>& lockIcon) {
    // Returns the button and hands the lock back through lockIcon, because the cat page's
    // controller needs both for each letter.
    SceneObject& object = element(letters, "LetterButton" + std::to_string(level), {90, 68});
    auto& image = object.addComponent<Image>();
    image.spritePath = theme(letters).art("letter.png");
    image.preserveAspect = true;
    auto& mail = object.addComponent<Button>();
    mail.targetGraphic = &image;
    // Its level under it, its lock on its corner.
    SceneObject& under = pinned(object, "LevelArea", Anchor::Bottom, {0, -28}, {90, 26});
    lineLabel(under, "Level", "Lv" + std::to_string(level), TextStyle::Caption)
        .sceneObject()
        .getComponent<RectTransform>()
        ->stretch();
    auto& lock = pinned(object, "Lock", Anchor::TopRight, {4, 4}, {36, 42}).addComponent<Image>();
    lock.spritePath = theme(letters).art("letter_lock.png");
    lock.preserveAspect = true;
    // The lock is decoration and must not catch presses meant for the letter beneath it.
    lock.raycastTarget = false;
    lockIcon = &lock.sceneObject();
    // The three letters share one handler and differ only in the captured level, 1, 50 or 100.
    mail.onClick.AddListener(page, [level](CatInfoController& p) { p.ShowCatFriendshipLetter(level); });
    return mail;
}

// One panel serves all three letters: the controller gets its title and body to fill in, and
// closing it only hides it, so it can be shown again.
void buildLetterPanel(SceneObject& page, CatInfoController& info) {
    Modal panel = modal(page, kLetterPanel, {}, {480, 620});
    panel.title.sceneObject().setName("CatNameLevelText");
    panel.title.fontSize = 30;
    // A letter has no close button on its corner: the title ("Lv100: a letter from Judgement
    // Star") takes that room too, clear of the paw prints, and shrinks further before it is cut.
    const Theme& look = theme(page);
    panel.title.sceneObject().getComponent<RectTransform>()->setSize({480 - 2 * look.panelPadding - 72, look.titleHeight});
    panel.title.minFontSize = 18;
    auto& body = label(panel.body, "FriendshipLetterText", {}, TextStyle::Body);
    body.alignment = TextAnchor::UpperLeft;
    body.fit = TextFit::Shrink;
    body.minFontSize = 16;
    // The letter takes all the spare height, which keeps the close button at the foot; a long text
    // shrinks down to size 16 to fit.
    flexible(body.sceneObject(), 0, 1);
    Ref<SceneObject> panelRef(&panel.root);
    button(panel.body, kLetterCloseButton, Key("Collection.KeepLetter"), ButtonArt::Primary, {240, 80})
        .onClick.AddListener([panelRef] {
            if (panelRef) panelRef->SetActive(false);
        });
    info.friendshipLetter = &panel.root;
    info.catNameLevelText = &panel.title;
    info.friendshipLetterText = &body;
}

SceneObject& buildCatPage(SceneObject& canvas, CatCollectionsPageManager& manager) {
    const Theme& t = theme(canvas);
    auto& page = filling(canvas, kCatInfoCanvas);
    // Added before the other parts because the letter buttons and the letter panel connect
    // themselves to this controller while they are being built.
    auto& info = page.addComponent<CatInfoController>();
    page.addComponent<Image>().color = t.cream;
    // Created ahead of the page's other children so that it is drawn behind them.
    auto& background = filling(page, "TierBackground").addComponent<Image>();

    Ref<CatCollectionsPageManager> book(&manager);
    SceneObject& backCorner = pinned(page, kBackToCollection, Anchor::TopLeft, {14, -14}, {80, 80});
    auto& backImage = backCorner.addComponent<Image>();
    backImage.spritePath = t.art("arrow_left.png");
    backImage.preserveAspect = true;
    auto& back = backCorner.addComponent<Button>();
    back.targetGraphic = &backImage;
    back.onClick.AddListener([book] {
        if (book) book->CloseCatInfoPanel();
    });
    auto& tierIcon = pinned(page, "TierIcon", Anchor::TopRight, {-20, -14}, {100, 100}).addComponent<Image>();
    tierIcon.preserveAspect = true;
    tierIcon.raycastTarget = false;

    // The portrait stands on its name plate; the figure is half its drawn size.
    auto& stage = element(page, "PortraitStage", {300, 300});
    stage.getComponent<RectTransform>()->anchoredPosition = {-48, 72};
    // The scale applies to whatever is put under the stage, so its 300 by 300 covers 165 by 165 on
    // the page.
    stage.transform().setLocalScale({0.55f, 0.55f, 1});
    auto& nameplate = element(page, "NamePlate", {440, 60});
    nameplate.getComponent<RectTransform>()->anchoredPosition = {0, 42};
    nameplate.addComponent<Image>().color = t.plate;
    auto& levelAndName = lineLabel(filling(nameplate, "NameArea", Padding::symmetric(10, 2)), "LevelAndNameText", {},
                                   TextStyle::Title);
    levelAndName.sceneObject().getComponent<RectTransform>()->stretch();

    // The details: friendship and its letters, the story, the stars, bringing the cat home.
    auto& details = pinned(page, "CatDetails", Anchor::Bottom, {0, 20}, {480, 460});
    details.addComponent<Image>().color = t.plate;
    stack(details, Axis::Vertical, 12, Padding::all(20), TextAnchor::UpperCenter);

    SceneObject& friendshipLine = row(details, "FriendshipLine", 8, {}, TextAnchor::MiddleLeft);
    preferSize(friendshipLine, {0, 100});
    auto& heart = lineLabel(friendshipLine, "FriendshipLabel", Key("Common.Friendship"), TextStyle::Body);
    heart.fontSize = 26;
    auto& friendship = lineLabel(friendshipLine, "FriendshipLevelText", {}, TextStyle::Heading);
    friendship.fontSize = 30;
    friendship.alignment = TextAnchor::MiddleLeft;
    spacer(friendshipLine);
    SceneObject& letters = row(friendshipLine, "Letters", 6, {}, TextAnchor::UpperCenter);
    // Three buttons of 90 with two gaps of 6 make 282 across. The height leaves room under each
    // 68-high button for its level, which reaches 28 below it: 96 of the 100. A fourth letter or a
    // lower label needs this size changed too.
    preferSize(letters, {3 * 90 + 2 * 6, 100});
    Ref<SceneObject> lock1, lock50, lock100;
    auto& mail1 = letterButton(letters, 1, info, lock1);
    auto& mail50 = letterButton(letters, 50, info, lock50);
    auto& mail100 = letterButton(letters, 100, info, lock100);

    auto& story = label(details, "BackStoryText", {}, TextStyle::Caption);
    story.fontSize = 22;
    story.alignment = TextAnchor::UpperLeft;
    story.fit = TextFit::Shrink;
    story.minFontSize = 15;
    // The story gets what the fixed lines leave: 460 less the padding of 40 is 420, and taking off
    // 100, 64 and 84 for the other lines and three gaps of 12 leaves 136. Making another line
    // taller shrinks the story.
    flexible(story.sceneObject(), 0, 1);

    SceneObject& starLine = row(details, "StarLine", 8, {}, TextAnchor::MiddleLeft);
    preferSize(starLine, {0, 64});
    picture(starLine, "StarBadge", t.art("star_badge.png"), {44, 44});
    auto& starLevel = lineLabel(starLine, "StarLevelText", {}, TextStyle::Heading);
    starLevel.alignment = TextAnchor::MiddleLeft;
    auto& stars = progressBar(starLine, "StarLevelProgress", "StarLevelProgressText", {150, 22}, 16);
    flexible(stars.sceneObject(), 1, 0);
    auto& upgrade = button(starLine, kStarUpgradeButton, Key("Collection.StarUp"), ButtonArt::Secondary, {120, 60});
    upgrade.onClick.AddListener(info, &CatInfoController::upgradeCatStarLevel);
    // A child of the upgrade button, so it moves and hides with it; the controller gets it
    // separately to switch on its own.
    auto& upgradable = pinned(upgrade.sceneObject(), "UpgradableIcon", Anchor::TopRight, {8, 10}, {36, 36}).addComponent<Image>();
    upgradable.spritePath = t.art("star_badge.png");
    upgradable.preserveAspect = true;
    upgradable.raycastTarget = false;

    auto& summon = button(details, kSummonCatButton, Key("Collection.TakeHome"), ButtonArt::Primary, {260, 84});
    preferSize(summon.sceneObject(), {260, 84});
    summon.onClick.AddListener(info, &CatInfoController::changeCat);

    // Built after the page's other parts so that the open letter is drawn over them.
    buildLetterPanel(page, info);

    info.tierBackground = &background;
    info.tierIcon = &tierIcon;
    info.portraitParent = &stage;
    info.friendshipLevelText = &friendship;
    info.levelAndNameText = &levelAndName;
    info.backStoryText = &story;
    info.starLevelText = &starLevel;
    info.level1Mail = &mail1;
    info.level50Mail = &mail50;
    info.level100Mail = &mail100;
    info.level1MailLockIcon = lock1;
    info.level50MailLockIcon = lock50;
    info.level100MailLockIcon = lock100;
    info.starLevelProgress = &stars;
    info.starLevelProgressText = stars.sceneObject().getComponentInChildren<Text>(true);
    info.upgradableIcon = &upgradable.sceneObject();
    info.starLevelUpgradeButton = &upgrade;
    info.summonCatButton = &summon;
    // Starts closed, leaving the book in view; the manager is given this page as its catInfoPanel,
    // and the back arrow closes it through the manager.
    page.SetActive(false);
    return page;
}

}  // namespace

// The manager must exist before the two builders run, as both take it. The book comes before the
// cat page so that the open page covers it.
void buildCollectionScreen(Engine& engine) {
    auto& root = engine.createObject("CollectionsCanvas");
    root.addComponent<Canvas>();
    // Uses the name constant from CardController, so the name is kept in one place.
    auto& handler = engine.createObject(CardController::kGameHandler, &root);
    // The book and the cat page fill their parent, so the handler has to cover the whole canvas
    // first.
    handler.addComponent<RectTransform>().stretch();
    auto& manager = handler.addComponent<CatCollectionsPageManager>();

    buildBook(engine, handler, manager);
    auto& page = buildCatPage(handler, manager);
    manager.catInfoPanel = &page;

    auto& rewards = buildRewardPanel(engine);
    // The reward panel is built last and belongs to neither builder, so the cat page's controller
    // is given it here. The lookup counts on buildCatPage having put that controller on the page
    // object itself.
    page.getComponent<CatInfoController>()->rewardControl = &rewards.sceneObject();
}

}  // namespace Vellum::Scenes
