/*
 * Builds the cat collection: a book of scrolling cards with filter tabs, and a page for a single
 * cat with its letters, star level and summon button. One CatCollectionsPageManager on the handler
 * object knows both pages; the tabs call it to filter, and the back button of the cat page calls
 * it to return to the book. CatInfoController sits on the cat page and receives its letter,
 * upgrade and summon clicks. The order in buildCollectionScreen matters: the cat page must exist
 * before the manager and the reward panel can be linked to it.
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
#include "Platform/UI/RectMask2D.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/ScrollRect.hpp"
#include "Platform/UI/Slider.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/RewardPanel.hpp"
#include "Scenes/ScreenButtons.hpp"
#include "Scenes/SummonWidgets.hpp"
#include "Summon/RewardController.hpp"

#include <array>
#include <string>

namespace Vellum::Scenes {

using namespace Platform;
using namespace SummonWidgets;

namespace {

constexpr Color kPlate{1.0f, 0.97f, 0.9f, 0.94f};
constexpr Color kBarBack{0.87f, 0.8f, 0.72f, 1};
constexpr Color kBarFill{1.0f, 0.72f, 0.3f, 1};

// Changes the anchor but not the position, so the offset given at creation now counts from the new
// point. With {0.5, 1}, an offset of {0, -64} means 64 below the upper edge. The object must
// already have a RectTransform.
void anchor(SceneObject& object, Vec2 at) {
    auto* rect = object.getComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = at;
}

// A bar the game fills (the player cannot drag it).
Slider& progressBar(Engine& engine, const char* name, SceneObject& parent, Vec2 position, Vec2 size) {
    auto& bar = element(engine, name, parent, position, size);
    bar.addComponent<Image>().color = kBarBack;
    auto& fill = engine.createObject("Fill", &bar);
    auto& fillRect = fill.addComponent<RectTransform>();
    // Both anchors lie on the left edge and the size delta is 0, so the filling starts without
    // width but at the bar's full height. The slider gets it through fillRect.
    fillRect.anchorMin = {0, 0};
    fillRect.anchorMax = {0, 1};
    fillRect.sizeDelta = {0, 0};
    fill.addComponent<Image>().color = kBarFill;
    auto& slider = bar.addComponent<Slider>();
    slider.fillRect = &fillRect;
    slider.interactable = false;
    slider.disabledColor = slider.normalColor;  // a bar, not a control: no greyed look
    return slider;
}

// ---- The book ----

SceneObject& buildCardTemplate(Engine& engine, SceneObject& content) {
    auto& card = element(engine, "CollectionCard", content, {0, 0}, {150, 224});
    card.setTag(CatCollectionsPageManager::kCardTag);
    auto& frame = card.addComponent<Image>();
    frame.spritePath = uiArt("card_frame.png");
    auto& button = card.addComponent<Button>();
    button.targetGraphic = &frame;
    auto& controller = card.addComponent<CardController>();

    // The two portraits take up the same place; the controller holds both, for a discovered cat
    // and an unknown one.
    auto& discover = element(engine, "DiscoverCard", card, {0, 28}, {126, 158}).addComponent<Image>();
    discover.preserveAspect = true;
    auto& unknown = element(engine, "UnknowCard", card, {0, 28}, {126, 158}).addComponent<Image>();
    unknown.preserveAspect = true;
    auto& name = label(engine, "CatName", card, {-14, -70}, {96, 30}, "", 20);
    name.wrap = false;
    auto& level = label(engine, "CatLv", card, {44, -70}, {60, 30}, "", 18);
    auto& bar = progressBar(engine, "StarProgress", card, {0, -94}, {124, 14});
    auto& barText = label(engine, "StarProgressText", card, {0, -94}, {124, 18}, "", 14);

    controller.button = &button;
    controller.discoverCard = &discover;
    controller.unknowCard = &unknown;
    controller.catName = &name;
    controller.catLv = &level;
    controller.starProgress = &bar;
    controller.starProgressText = &barText;
    // The template stays in the scrolling content as an inactive child, so code that walks through
    // the content's children meets it too.
    card.SetActive(false);
    return card;
}

void buildTabs(Engine& engine, SceneObject& book, CatCollectionsPageManager& manager) {
    static constexpr std::array<const char*, 6> kCaptions{"全部", "S", "A", "B", "C", "D"};
    auto& row = element(engine, "CollectionTabs", book, {0, -212}, {516, 64});
    anchor(row, {0.5f, 1});
    std::array<Ref<Image>, 6> tabImages;
    std::array<Ref<SelectText>, 6> tabLabels;
    // The tabs stand 84 apart around the middle: the index minus 2.5 gives x from -210 to 210. At
    // 80 wide, 4 remain between them. Tab 0, for all cats, starts with the selected picture.
    for (int i = 0; i < 6; ++i) {
        const std::string name = std::string(kCollectionFilterPrefix) + std::to_string(i);
        auto& tab = button(engine, name, row, {(static_cast<float>(i) - 2.5f) * 84, 0},
                           i == 0 ? "tab_selected.png" : "tab.png", kCaptions[static_cast<std::size_t>(i)], kInk,
                           {80, 56}, 26);
        tabImages[static_cast<std::size_t>(i)] = tab.sceneObject().getComponent<Image>();
        tabLabels[static_cast<std::size_t>(i)] = &tab.sceneObject().findChild("Label")->addComponent<SelectText>();
    }
    Ref<CatCollectionsPageManager> book_(&manager);
    // A second loop is needed because each listener copies the two arrays. Attached in the first
    // loop, the listener of tab 0 would hold its own image and label only, with the other five
    // entries empty.
    for (int i = 0; i < 6; ++i) {
        // The tab is found by position, so the six tabs must be the row's first children, in this
        // order.
        auto* tab = row.child(static_cast<std::size_t>(i))->getComponent<Button>();
        tab->onClick.AddListener([book_, tabImages, tabLabels, i] {
            if (!book_) return;
            // Each click repaints all six tabs, so the previous selection need not be remembered.
            // Entries whose Ref is empty are skipped.
            for (int j = 0; j < 6; ++j) {
                if (auto* image = tabImages[static_cast<std::size_t>(j)].get()) {
                    image->spritePath = uiArt(j == i ? "tab_selected.png" : "tab.png");
                }
                if (auto* text = tabLabels[static_cast<std::size_t>(j)].get()) {
                    j == i ? text->OnSelect() : text->OnDeselect();
                }
            }
            // The tab index is the filter: 0 for all, then 1 to 5 for S, A, B, C and D.
            book_->SelectListFilter(i);
        });
    }
}

SceneObject& buildBook(Engine& engine, SceneObject& canvas, CatCollectionsPageManager& manager) {
    auto& book = filling(engine, "CatCollectionPanel", canvas);
    book.addComponent<Image>().spritePath = uiArt("book_paper.png");

    addBackButton(engine, book, kCollectionBackButton);
    auto& title = label(engine, "CollectionTitle", book, {0, -64}, {300, 60}, "喵喵收藏冊", 40);
    anchor(title.sceneObject(), {0.5f, 1});
    auto& progress = label(engine, "CollectionProgressText", book, {0, -136}, {420, 44}, "", 28);
    anchor(progress.sceneObject(), {0.5f, 1});
    buildTabs(engine, book, manager);

    // The cards scroll in a viewport below the tabs.
    auto& viewport = element(engine, "CollectionViewport", book, {0, -130}, {520, 0});
    auto* viewRect = viewport.getComponent<RectTransform>();
    viewRect->anchorMin = {0.5f, 0};
    viewRect->anchorMax = {0.5f, 1};
    // The viewport follows the height of the book. It is 280 shorter and moved down by 130, so 140
    // + 130 = 270 stay free at the top and 140 - 130 = 10 at the bottom. The tabs, 64 high around
    // 212, end 244 below the top, just above it.
    viewRect->sizeDelta = {520, -280};
    viewRect->anchoredPosition = {0, -130};
    viewport.addComponent<RectMask2D>();
    viewport.addComponent<Image>().color = {1, 1, 1, 0.01f};  // catches the drags between cards
    auto& content = engine.createObject("CollectionContent", &viewport);
    auto& contentRect = content.addComponent<RectTransform>();
    contentRect.anchorMin = {0, 1};
    contentRect.anchorMax = {1, 1};
    // With the pivot on the upper edge, a new height extends the content downwards and the first
    // row stays where it is. The 600 below is only the starting height.
    contentRect.pivot = {0.5f, 1};
    contentRect.sizeDelta = {0, 600};
    auto& scroll = viewport.addComponent<ScrollRect>();
    scroll.content = &contentRect;
    scroll.horizontal = false;

    manager.collectionProgressText = &progress;
    manager.contentView = &content;
    manager.cardTemplate = &buildCardTemplate(engine, content);
    manager.catCollectionPanel = &book;
    return book;
}

// ---- The cat page ----

Button& letterButton(Engine& engine, SceneObject& parent, int level, float x, CatInfoController& page,
                     Ref<SceneObject>& lockIcon) {
    auto& mail = button(engine, "LetterButton" + std::to_string(level), parent, {x, 0}, "letter.png", "", kWhite,
                        {96, 72});
    label(engine, "Level", mail.sceneObject(), {0, -50}, {96, 28}, "Lv" + std::to_string(level), 20);
    auto& lock = picture(engine, "Lock", mail.sceneObject(), {30, 24}, {40, 46}, uiArt("letter_lock.png"));
    // The lock goes back through the reference parameter, since the return value is the button.
    lockIcon = &lock.sceneObject();
    // The captured value is the friendship level itself, such as 50, and not the letter's index.
    mail.onClick.AddListener(page, [level](CatInfoController& p) { p.ShowCatFriendshipLetter(level); });
    return mail;
}

void buildLetterPanel(Engine& engine, SceneObject& page, CatInfoController& info) {
    auto& panel = modal(engine, kLetterPanel, page, "", {480, 620});
    auto& frame = *panel.findChild("Frame");
    auto& heading = label(engine, "CatNameLevelText", frame, {0, 230}, {400, 50}, "", 30);
    auto& body = label(engine, "FriendshipLetterText", frame, {0, 10}, {380, 360}, "", 24);
    body.alignment = TextAnchor::UpperLeft;
    Ref<SceneObject> panelRef(&panel);
    button(engine, kLetterCloseButton, frame, {0, -240}, "button_primary.png", "收好信", kCaption, {240, 80})
        .onClick.AddListener([panelRef] {
            // This hides the letter alone; the cat page stays open behind it.
            if (panelRef) panelRef->SetActive(false);
        });
    info.friendshipLetter = &panel;
    info.catNameLevelText = &heading;
    info.friendshipLetterText = &body;
}

SceneObject& buildCatPage(Engine& engine, SceneObject& canvas, CatCollectionsPageManager& manager) {
    auto& page = filling(engine, kCatInfoCanvas, canvas);
    auto& info = page.addComponent<CatInfoController>();
    page.addComponent<Image>().color = {0.99f, 0.95f, 0.88f, 1};
    auto& background = filling(engine, "TierBackground", page).addComponent<Image>();

    Ref<CatCollectionsPageManager> book(&manager);
    auto& back = button(engine, kBackToCollection, page, {54, -54}, "arrow_left.png", "", kWhite, {80, 80});
    anchor(back.sceneObject(), {0, 1});
    back.onClick.AddListener([book] {
        // Leaving goes through the manager, which holds both pages, instead of hiding the page
        // directly.
        if (book) book->CloseCatInfoPanel();
    });
    auto& tierIcon = picture(engine, "TierIcon", page, {-70, -64}, {100, 100}, "");
    anchor(tierIcon.sceneObject(), {1, 1});

    // The portrait stands on a plate; the figure is half its drawn size.
    auto& stage = element(engine, "PortraitStage", page, {-48, 72}, {300, 300});
    // The 300 by 300 stage covers 165 by 165 of the page at this scale, and anything placed under
    // it shrinks along.
    stage.transform().setLocalScale({0.55f, 0.55f, 1});
    auto& nameplate = element(engine, "NamePlate", page, {0, 42}, {440, 60});
    nameplate.addComponent<Image>().color = kPlate;
    auto& levelAndName = label(engine, "LevelAndNameText", nameplate, {0, 0}, {420, 56}, "", 34);

    auto& details = element(engine, "CatDetails", page, {0, -210}, {480, 460});
    details.addComponent<Image>().color = kPlate;
    auto& heart = label(engine, "FriendshipLabel", details, {-150, 190}, {160, 40}, "親密度", 26);
    heart.alignment = TextAnchor::MiddleLeft;
    auto& friendship = label(engine, "FriendshipLevelText", details, {-60, 190}, {80, 40}, "", 30);
    auto& letters = element(engine, "Letters", details, {100, 180}, {300, 80});
    // letterButton fills these in, and they are handed to the controller further down, once the
    // whole page is built.
    Ref<SceneObject> lock1, lock50, lock100;
    auto& mail1 = letterButton(engine, letters, 1, -100, info, lock1);
    auto& mail50 = letterButton(engine, letters, 50, 0, info, lock50);
    auto& mail100 = letterButton(engine, letters, 100, 100, info, lock100);

    auto& story = label(engine, "BackStoryText", details, {0, 38}, {430, 110}, "", 22);
    story.alignment = TextAnchor::UpperLeft;

    picture(engine, "StarBadge", details, {-196, -62}, {48, 48}, uiArt("star_badge.png"));
    auto& starLevel = label(engine, "StarLevelText", details, {-120, -62}, {110, 40}, "", 28);
    // The bar runs from x -75 to 95, just short of the upgrade button, which begins at 100. The
    // text after it has the same centre and lies over the bar.
    auto& stars = progressBar(engine, "StarLevelProgress", details, {10, -62}, {170, 20});
    auto& starsText = label(engine, "StarLevelProgressText", details, {10, -62}, {170, 24}, "", 16);

    auto& upgrade = button(engine, kStarUpgradeButton, details, {160, -62}, "button_secondary.png", "升階", kCaption,
                           {120, 60}, 26);
    upgrade.onClick.AddListener(info, &CatInfoController::upgradeCatStarLevel);
    auto& upgradable = picture(engine, "UpgradableIcon", details, {212, -36}, {36, 36}, uiArt("star_badge.png"));
    // The icon overlaps the upper right corner of the upgrade button: the button reaches x 220 and
    // y -32, while the icon begins at x 194 and y -54. Clicks there must still reach the button.
    upgradable.raycastTarget = false;
    auto& summon = button(engine, kSummonCatButton, details, {0, -160}, "button_primary.png", "帶回家", kCaption,
                          {260, 84}, 32);
    summon.onClick.AddListener(info, &CatInfoController::changeCat);

    buildLetterPanel(engine, page, info);

    // buildLetterPanel has already set the three letter fields, and the other parts follow here.
    // rewardControl is still open at this point; buildCollectionScreen sets it.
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
    info.starLevelProgressText = &starsText;
    info.upgradableIcon = &upgradable.sceneObject();
    info.starLevelUpgradeButton = &upgrade;
    info.summonCatButton = &summon;
    // The screen opens on the book, so the cat page starts hidden.
    page.SetActive(false);
    return page;
}

}  // namespace

void buildCollectionScreen(Engine& engine) {
    auto& root = engine.createObject("CollectionsCanvas");
    root.addComponent<Canvas>();
    // The name is CardController's own constant. The card template gets no reference to the
    // manager, so this object must keep that name and carry the manager.
    auto& handler = engine.createObject(CardController::kGameHandler, &root);
    // Both pages fill their parent, which is this object, so it has to cover the canvas itself.
    handler.addComponent<RectTransform>().stretch();
    auto& manager = handler.addComponent<CatCollectionsPageManager>();

    buildBook(engine, handler, manager);
    auto& page = buildCatPage(engine, handler, manager);
    manager.catInfoPanel = &page;

    auto& rewards = buildRewardPanel(engine);
    // buildCatPage returns the page object, so the controller is fetched from it here, now that
    // the reward panel exists.
    page.getComponent<CatInfoController>()->rewardControl = &rewards.sceneObject();
}

}  // namespace Vellum::Scenes
