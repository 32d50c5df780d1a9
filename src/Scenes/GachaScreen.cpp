/*
 * Builds the summon screen under the "Gacha" canvas: balances, the featured board, the summon
 * buttons, and the odds and turn-table panels. The helpers create widgets and hand back pointers
 * or references to them, which buildGachaScreen stores in the components that drive them, so the
 * widgets have to exist before GachaManager is wired near the end. From then on control starts at
 * the buttons: a summon button calls the manager with its number of draws, the odds button passes
 * the manager's current gacha to the odds view, and the turn-table button switches that panel on.
 */
#include "Scenes/GachaScreen.hpp"

#include "Framework/LocalizedText.hpp"
#include "Platform/Audio/AudioClip.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/RewardPanel.hpp"
#include "Scenes/ScreenButtons.hpp"
#include "Scenes/SummonRevealPanel.hpp"
#include "Scenes/Widgets.hpp"
#include "Summon/GachaDisplay.hpp"
#include "Summon/GachaManager.hpp"
#include "Summon/GachaOddsView.hpp"
#include "Summon/PickUpManager.hpp"
#include "Summon/RewardController.hpp"
#include "Summon/SummonReveal.hpp"
#include "Summon/TurnTablePlay.hpp"

namespace Vellum::Scenes {

using namespace Platform;
using namespace Widgets;

namespace {

constexpr const char* kShopIcons = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/";
constexpr const char* kSummonArt = "Assets/Resources_moved/召喚/";
constexpr Color kCream{1.0f, 0.97f, 0.9f, 1};
constexpr Color kDeepInk{0.3f, 0.18f, 0.14f, 1};
constexpr Color kChanceInk{0.55f, 0.2f, 0.45f, 1};

// Turns a bare icon name into a path in the shop's folder: "gem" becomes that folder followed by
// "gem.png".
std::string shopIcon(const char* kind) { return std::string(kShopIcons) + kind + ".png"; }

// A balance chip of the top bar: the currency's icon, then the amount on one line shrinking
// to what is left of the chip.
Text& balanceChip(SceneObject& bar, const char* name, const char* icon) {
    SceneObject& chip = element(bar, name, {124, 52});
    fixedSize(chip, {124, 52});
    chip.addComponent<Image>().color = {1, 1, 1, 0.85f};
    // Margins run left, right, top, bottom. Of the chip's 124 units, 12 go to the side margins, 42
    // to the icon and 4 to the gap, which leaves 66 for the amount.
    stack(chip, Axis::Horizontal, 4, {4, 8, 4, 4}, TextAnchor::MiddleLeft).stretchAcross = false;
    picture(chip, "Icon", shopIcon(icon), {42, 42});
    auto& amount = lineLabel(chip, "Amount", std::string("0"), TextStyle::Body, kDeepInk);
    amount.alignment = TextAnchor::MiddleRight;
    amount.minFontSize = 14;
    // The amount takes the width left beside the icon, and with its right alignment the figures
    // stay at the chip's right end as they grow.
    flexible(preferLineHeight(amount.sceneObject()).sceneObject(), 1, 0);
    return amount;
}

// One row of the featured board: picture, name, chance.
struct BoardRow {
    // Plain pointers into the row's widgets, which belong to the scene and not to this struct. It
    // lives just long enough for buildFeaturedBoard to copy them into the manager.
    Image* image;
    Text* name;
    Text* chance;
};
BoardRow boardRow(SceneObject& board, const char* name) {
    SceneObject& line = row(board, name, 10, {14, 18, 0, 0}, TextAnchor::MiddleLeft);
    // 440 is the board's inner width: 500 less a margin of 30 on each side.
    preferSize(line, {440, 62});
    line.addComponent<Image>().spritePath = theme(board).art("featured_row.png");
    // The placeholder picture and the two dashes are what the row shows until real reward data is
    // put in.
    auto& image = picture(line, "Picture", theme(board).art("reward_placeholder.png"), {54, 54});
    auto& title = lineLabel(line, "Name", std::string("—"), TextStyle::Caption, kDeepInk);
    title.fontSize = 22;
    title.alignment = TextAnchor::MiddleLeft;
    flexible(preferLineHeight(title.sceneObject()).sceneObject(), 1, 0);
    auto& chance = lineLabel(line, "Chance", std::string("—"), TextStyle::Body, kChanceInk);
    chance.alignment = TextAnchor::MiddleRight;
    return {&image, &title, &chance};
}

// Returns the text inside the box, not the box, because the countdown only ever changes the
// character. It reads "-" until a value is set.
Text& digit(SceneObject& parent, const char* name) {
    SceneObject& box = element(parent, name, {30, 40});
    fixedSize(box, {30, 40});
    panelBacking(box, {0.36f, 0.27f, 0.55f, 1});
    stack(box, Axis::Vertical, 0, {}, TextAnchor::MiddleCenter);
    auto& text = lineLabel(box, "Digit", std::string("-"), TextStyle::Body, theme(parent).white);
    text.fontSize = 26;
    return text;
}

// The board of the month: its featured cat (tier badge on the picture's corner, name below)
// beside the time left and the guarantee, then the first three rewards with their chances.
PickUpManager& buildFeaturedBoard(SceneObject& layout) {
    SceneObject& board = element(layout, "FeaturedBoard", {500, 510});
    fixedSize(board, {500, 510});
    board.addComponent<Image>().spritePath = theme(layout).art("featured_board.png");
    // The heights have to add up. Of 510, the margins take 54, the top part 196, three rows of 62
    // take 186 and four gaps of 6 take 24, which leaves 50 for the heading. Enlarging one part
    // squeezes the others.
    stack(board, Axis::Vertical, 6, {30, 30, 18, 36});
    auto& manager = board.addComponent<PickUpManager>();

    lineLabel(board, "Heading", Key("Summon.MonthlyPick"), TextStyle::Heading, kDeepInk);
    SceneObject& top = row(board, "FeaturedTop", 12);
    preferSize(top, {0, 196});
    // The cat's 200, the gap of 12 and the side column's 228 fill the inner width of 440 exactly.
    SceneObject& cat = element(top, "FeaturedCat", {200, 196});
    fixedSize(cat, {200, 196});
    stack(cat, Axis::Vertical, 2);
    manager.CatImage = &picture(cat, "FeaturedCatImage", std::string(), {160, 160});
    auto& tier = pinned(cat, "FeaturedCatTier", Anchor::TopLeft, {0, 0}, {56, 56}).addComponent<Image>();
    tier.preserveAspect = true;
    tier.raycastTarget = false;
    // The badge is a child of the cat's vertical stack. Ignoring the layout lets it sit on the
    // picture's corner instead of taking a line of its own between picture and name.
    tier.sceneObject().addComponent<LayoutElement>().ignoreLayout = true;
    manager.CatTierImage = &tier;
    auto& name = lineLabel(cat, "FeaturedCatName", std::string(), TextStyle::Body, kDeepInk);
    name.fontSize = 26;
    manager.CatName = &name;

    SceneObject& side = element(top, "FeaturedSide", {228, 196});
    fixedSize(side, {228, 196});
    stack(side, Axis::Vertical, 8, {}, TextAnchor::MiddleCenter);
    lineLabel(side, "CountdownCaption", Key("Summon.PeriodEndsIn"), TextStyle::Caption, kDeepInk);
    // Two digits and a word for the days, then the same for the hours. Four boxes of 30 and five
    // gaps of 4 use 140 of the column's 228, so the two words share 88 in every language.
    SceneObject& countdown = row(side, "Countdown", 4);
    preferLineHeight(countdown);
    manager.d_TensDigits = &digit(countdown, "DaysTens");
    manager.d_UnitsDigits = &digit(countdown, "DaysUnits");
    lineLabel(countdown, "Days", Key("Summon.Days"), TextStyle::Caption, kDeepInk).fontSize = 22;
    manager.h_TensDigits = &digit(countdown, "HoursTens");
    manager.h_UnitsDigits = &digit(countdown, "HoursUnits");
    lineLabel(countdown, "Hours", Key("Summon.Hours"), TextStyle::Caption, kDeepInk).fontSize = 22;
    auto& pity = lineLabel(side, "GuaranteeProgress", Key("Summon.GuaranteeProgress", 0), TextStyle::Caption, kDeepInk);
    manager.totalGachaCount = &pity;

    // The rows stand on the board in the order they are made here, so the calls must stay in the
    // order first, second, third.
    BoardRow first = boardRow(board, "FirstReward");
    BoardRow second = boardRow(board, "SecondReward");
    BoardRow third = boardRow(board, "ThirdReward");
    manager.firstRewardImage = first.image;
    manager.firstRewardName = first.name;
    manager.firstRewardProbability = first.chance;
    manager.secondRewardImage = second.image;
    manager.secondRewardName = second.name;
    manager.secondRewardProbability = second.chance;
    manager.thirdRewardImage = third.image;
    manager.thirdRewardName = third.name;
    manager.thirdRewardProbability = third.chance;
    return manager;
}

// A summon button: its caption and, below it, the price with the currency's icon.
Button& summonButton(SceneObject& parent, const char* name, ButtonArt art, const char* captionKey, Image*& costImage,
                     Text*& costText) {
    // The Widgets:: prefix is needed although the namespace is imported: the new variable is also
    // called button and already hides the function inside its own initializer.
    Button& button = Widgets::button(parent, name, Key(captionKey), art, {230, 118});
    SceneObject& object = button.sceneObject();
    // The caption in the upper half, the price in the lower.
    if (SceneObject* caption = object.findChild("Label")) {
        // The caption is reached through its child name because Widgets::button returns just the
        // Button. If no child is called "Label", the caption keeps its default size and colour.
        Text* text = caption->getComponent<Text>();
        text->fontSize = 30;
        text->color = theme(parent).ink;
    }
    // With margins of 14 above and 18 below, 86 of the 118 units remain: 40 for the price row and
    // 46 for the caption.
    stack(object, Axis::Vertical, 0, {12, 12, 14, 18}, TextAnchor::MiddleCenter);
    fixedSize(object, {230, 118});
    SceneObject& price = row(object, "Price", 6);
    preferSize(price, {0, 40});
    // costImage and costText are references to the caller's pointers and are set on every call.
    // The icon starts without a picture and the price as "-", since both depend on the currency in
    // use.
    costImage = &picture(price, "CostIcon", std::string(), {38, 38});
    auto& text = lineLabel(price, "CostText", std::string("-"), TextStyle::Body, theme(parent).ink);
    text.fontSize = 26;
    costText = &text;
    return button;
}

// Builds the panel with a single pattern row and gives it to the view together with the column the
// rows belong in. The number of rewards is therefore not fixed here.
GachaOddsView& buildOddsPanel(SceneObject& root) {
    namespace W = Widgets;
    // The note, the rows (one per reward: picture, name, chance), the guarantee rule, the close.
    W::Modal panel = W::modal(root, kOddsPanel, Key("Summon.Odds"), {500, 800}, "reward_frame.png");
    W::lineLabel(panel.body, "Note", Key("Summon.OddsNote"), W::TextStyle::Caption, kDeepInk);
    SceneObject& rows = W::column(panel.body, "OddsRows", 8);
    W::preferSize(rows, {430, 0});
    // The rows take the height that the note, the rule and the button leave free, so the close
    // button stays at the bottom.
    W::flexible(rows, 0, 1);
    // Here too the prefix matters, because the variable row hides the function row within this
    // very statement.
    SceneObject& row = W::row(rows, "OddsRow", 10, {}, TextAnchor::MiddleLeft);
    W::preferSize(row, {430, 52});
    W::picture(row, "Picture", W::theme(root).art("reward_placeholder.png"), {44, 44});
    auto& name = W::lineLabel(row, "Name", std::string(), W::TextStyle::Caption, kDeepInk);
    name.fontSize = 21;
    name.alignment = TextAnchor::MiddleLeft;
    W::flexible(W::preferLineHeight(name.sceneObject()).sceneObject(), 1, 0);
    auto& chance = W::lineLabel(row, "Chance", std::string(), W::TextStyle::Caption, Color{0.55f, 0.2f, 0.45f, 1});
    chance.fontSize = 22;
    chance.alignment = TextAnchor::MiddleRight;
    // The pattern has no name or chance of its own, so it stays hidden; otherwise a blank row
    // would show in the list.
    row.SetActive(false);
    auto& rule = W::label(panel.body, "GuaranteeRule", std::string(), W::TextStyle::Small, kDeepInk);
    rule.fontSize = 18;
    rule.alignment = TextAnchor::UpperLeft;
    rule.fit = TextFit::Shrink;
    // The guarantee rule can be long, so it may shrink from 18 to 13 to fit the 120 units reserved
    // for it.
    rule.minFontSize = 13;
    W::preferSize(rule.sceneObject(), {0, 120});

    // The view sits on the panel's root, the same object it receives as its panel.
    auto& view = panel.root.addComponent<GachaOddsView>();
    view.panel = &panel.root;
    view.rowContainer = &rows;
    view.rowTemplate = &row;
    view.ruleText = &rule;
    W::button(panel.body, kOddsCloseButton, Key("Common.GotIt"), W::ButtonArt::Primary, W::theme(panel.body).wideButtonSize)
        .onClick.AddListener(view, [](GachaOddsView& v) { v.Close(); });
    return view;
}

// A small panel of the turn table with one button that runs `action` on the table.
template <class Action>
SceneObject& turnTableNotice(SceneObject& root, TurnTablePlay& table, const char* name, const char* titleKey,
                             const char* buttonName, const char* captionKey, Action action) {
    // The notices differ in their names, texts and action alone. The action is called with the
    // table the listener is bound to, so it needs no captures.
    Modal panel = modal(root, name, Key(titleKey), {460, 420}, "notice_frame.png");
    // Fills the empty body, as these notices have a title and a button but no text between them.
    spacer(panel.body);
    button(dialogButtons(panel), buttonName, Key(captionKey), ButtonArt::Secondary, theme(root).wideButtonSize)
        .onClick.AddListener(table, action);
    return panel.root;
}

// The TurnTablePlay component is put on the panel's own root. That is why the button on the summon
// screen can open the panel through table.sceneObject().
TurnTablePlay& buildTurnTable(SceneObject& root) {
    Modal panel = modal(root, kTurnTablePanel, Key("TurnTable.Title"), {500, 800}, "reward_frame.png");
    auto& table = panel.root.addComponent<TurnTablePlay>();
    auto& sound = panel.root.addComponent<AudioSource>();
    sound.clip = AudioClip::Load("Assets/Resources/SoundEffect/TurnTableClick.wav");
    sound.outputAudioMixerGroup = "sfx";
    table.ClickSound = &sound;

    picture(panel.body, "Wheel", theme(root).art("turn_table_wheel.png"), {400, 400});
    table.RecordText = &lineLabel(panel.body, "RecordText", std::string(), TextStyle::Title, kDeepInk);
    label(panel.body, "ComingSoon", Key("TurnTable.ComingSoon"), TextStyle::Body, kDeepInk).alignment =
        TextAnchor::MiddleCenter;
    spacer(panel.body);
    // The "?" on the frame's top right corner opens the rules.
    iconButton(panel.frame, kTurnTableAboutButton, "badge_help.png", {72, 72}).onClick.AddListener(table, &TurnTablePlay::CallAbout);
    // iconButton gave the new button this name inside the frame, so the same constant finds it
    // again. A different name in either place would break the lookup.
    pin(*panel.frame.findChild(kTurnTableAboutButton), Anchor::TopRight, {-22, -18});
    // Closing needs nothing from the table, so the listener holds just a Ref to the panel and
    // tests it before switching it off.
    Ref<SceneObject> panelRef(&panel.root);
    button(panel.body, kTurnTableCloseButton, Key("Common.Back"), ButtonArt::Primary, theme(root).wideButtonSize)
        .onClick.AddListener([panelRef] {
            if (panelRef) panelRef->SetActive(false);
        });

    // The rules panel is made under the screen's root, beside the turn-table panel and not inside
    // it, so it is a separate object to switch on and off.
    Modal about = modal(root, kTurnTableAboutPanel, Key("TurnTable.About"), {460, 420}, "notice_frame.png");
    auto& rule = label(about.body, "Text", Key("TurnTable.Rule"), TextStyle::Body, kDeepInk);
    rule.alignment = TextAnchor::MiddleCenter;
    flexible(rule.sceneObject(), 1, 1);
    button(dialogButtons(about), kTurnTableAboutCloseButton, Key("Common.GotIt"), ButtonArt::Secondary, theme(root).wideButtonSize)
        .onClick.AddListener(table, &TurnTablePlay::CloseAbout);
    // Set after the close button is wired, which is fine because CloseAbout runs on a later tap,
    // when the field is filled.
    table.About = &about.root;

    table.settlement1 = &turnTableNotice(root, table, "TurnTableSettlement1", "TurnTable.Result",
                                         "TurnTableSettlement1Button", "Common.OK",
                                         [](TurnTablePlay& t) { t.reviewSettlement(); });
    // Single and ten-fold results have separate panels so that each can have its own title; both
    // buttons lead to the same reviewSettlement.
    table.settlement10 = &turnTableNotice(root, table, "TurnTableSettlement10", "Summon.TenResults",
                                          "TurnTableSettlement10Button", "Common.OK",
                                          [](TurnTablePlay& t) { t.reviewSettlement(); });
    table.Check = &turnTableNotice(root, table, "TurnTableCheck", "TurnTable.ConfirmSpin", "TurnTableCheckCancelButton",
                                   "Common.Cancel", [](TurnTablePlay& t) { t.Cancel(); });
    table.CheckTicket = &turnTableNotice(root, table, "TurnTableCheckTicket", "TurnTable.UseTicket",
                                         "TurnTableCheckTicketCancelButton", "Common.Cancel",
                                         [](TurnTablePlay& t) { t.Cancel(); });
    table.CheckFailed = &turnTableNotice(root, table, "TurnTableCheckFailed", "Shortfall.NotEnough",
                                         "TurnTableCheckFailedButton", "Common.GotIt",
                                         [](TurnTablePlay& t) { t.FailedGOShop(); });
    return table;
}

}  // namespace

void buildGachaScreen(Engine& engine) {
    SceneObject& root = engine.createObject("Gacha");
    root.addComponent<Canvas>();

    SceneObject& screen = filling(root, "GachaScreen");
    auto& backdrop = screen.addComponent<Image>();
    backdrop.spritePath = std::string(kSummonArt) + "summon_hall.png";
    backdrop.color = kCream;

    // Top bar (beside the back button): the title and the balances.
    SceneObject& top = pinned(screen, "TopBar", Anchor::Top, {0, -20}, {520, 80});
    // The left margin of 90 keeps clear of the back button. Two chips of 124 and two gaps of 8
    // then leave 166 of the 520 for the title.
    stack(top, Axis::Horizontal, 8, {90, 0, 0, 0}, TextAnchor::MiddleLeft).stretchAcross = false;
    auto& title = lineLabel(top, "Title", Key("Home.Summon"), TextStyle::Title, theme(root).white);
    title.fontSize = 30;
    flexible(preferSize(title.sceneObject(), {0, 50}).sceneObject(), 1, 0);
    Text& tickets = balanceChip(top, "SummonTicketBalance", "summonTicket");
    Text& gems = balanceChip(top, "GemBalance", "gem");

    // Below the bar: the board, the stone between the odds and turn-table shortcuts, the two
    // summon buttons with their prices, and the hint.
    SceneObject& layout = column(screen, "SummonLayout", 8, {0, 0, 107, 19});
    PickUpManager& board = buildFeaturedBoard(layout);

    // The gap of 63 spreads the row: two badges of 104, the stone's 150 and two gaps come to 484,
    // close to the board's width of 500.
    SceneObject& stoneRow = row(layout, "StoneRow", 63);
    preferSize(stoneRow, {0, 150});
    Button& odds = iconButton(stoneRow, kOddsButton, "badge_odds.png", {104, 104});
    picture(stoneRow, "SummonStone", std::string(kSummonArt) + "召喚石.png", {150, 150});
    Button& turnTable = iconButton(stoneRow, kTurnTableButton, "badge_turn_table.png", {104, 104});
    // The badges' words are text on a pill under the plain art (as the home screen's side
    // buttons have them), so they follow the language and keep clear of the round rim.
    for (auto [badge, key] : {std::pair{&odds, "Summon.OddsBadge"}, std::pair{&turnTable, "TurnTable.Badge"}}) {
        SceneObject& pill = pinned(badge->sceneObject(), "Label", Anchor::Bottom, {0, -14}, {100, 32});
        pill.addComponent<Image>().spritePath = theme(root).art(theme(root).counterArt);  // a tap on it presses the badge
        // The inset leaves 84 by 30 of the pill for the word, so that it keeps off the rounded
        // ends.
        SceneObject& line = filling(pill, "Line", Padding::symmetric(8, 1));
        stack(line, Axis::Vertical, 0, {}, TextAnchor::MiddleCenter);
        lineLabel(line, "Caption", Key(key), TextStyle::Caption, theme(root).buttonInk);
    }

    SceneObject& buttons = row(layout, "SummonButtons", 30);
    preferSize(buttons, {0, 118});
    auto& display = buttons.addComponent<GachaDisplay>();
    // These start as null just so they can be passed by reference; summonButton fills them before
    // display reads them.
    Image* onceImage = nullptr;
    Text* onceText = nullptr;
    Image* tenImage = nullptr;
    Text* tenText = nullptr;
    Button& once = summonButton(buttons, kSummonOnceButton, ButtonArt::Secondary, "Summon.One", onceImage, onceText);
    Button& ten = summonButton(buttons, kSummonTenButton, ButtonArt::Primary, "Summon.Ten", tenImage, tenText);
    display.onceCostImage = onceImage;
    display.onceCostText = onceText;
    display.tenTimesCostImage = tenImage;
    display.tenTimesCostText = tenText;
    // Takes up the spare height, which pushes the hint down to the bottom margin on taller
    // screens.
    spacer(layout);
    lineLabel(layout, "Hint", Key("Summon.TenHint"), TextStyle::Small, theme(root).white).fontSize = 18;

    addBackButton(engine, screen);

    GachaOddsView& oddsView = buildOddsPanel(root);
    TurnTablePlay& table = buildTurnTable(root);
    // The reward panel comes first because the reveal is built with a reference to it, and the
    // manager then gets both.
    RewardController& rewards = buildRewardPanel(engine);
    SummonReveal& reveal = buildSummonReveal(engine, rewards);

    // Added last, once the widgets and panels it refers to exist, and wired completely within this
    // function.
    auto& manager = screen.addComponent<GachaManager>();
    manager.buttonUI = &display;
    manager.bulletinBoard = &board;
    manager.rewardController = &rewards;
    manager.reveal = &reveal;
    manager.summonTicketsText = &tickets;
    manager.gemsText = &gems;
    // The single summon comes first and the ten-fold second, the same order as on the screen.
    manager.summonButtons = {Ref<Button>(&once), Ref<Button>(&ten)};
    manager.GachaImage = &screen;
    once.interactable = false;  // opened once the table is read
    ten.interactable = false;
    once.onClick.AddListener(manager, [](GachaManager& m) { m.OnGachaButtonPressed(1); });
    ten.onClick.AddListener(manager, [](GachaManager& m) { m.OnGachaButtonPressed(10); });
    // The listener is bound to the manager, so the view needs its own Ref and test. The gacha is
    // read at the moment of the tap, so the panel shows the one current then and not the one at
    // build time.
    odds.onClick.AddListener(manager, [view = Ref<GachaOddsView>(&oddsView)](GachaManager& m) {
        if (view) view->Open(m._currentAvailableGacha);
    });
    turnTable.onClick.AddListener(table, [](TurnTablePlay& t) {
        t.sceneObject().SetActive(true);
    });
}

}  // namespace Vellum::Scenes
