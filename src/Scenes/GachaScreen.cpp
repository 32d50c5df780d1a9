#include "Scenes/GachaScreen.hpp"

#include "Framework/LocalizedText.hpp"
#include "Platform/Audio/AudioClip.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/RewardPanel.hpp"
#include "Scenes/ScreenButtons.hpp"
#include "Scenes/SummonRevealPanel.hpp"
#include "Scenes/SummonWidgets.hpp"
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
using namespace SummonWidgets;

namespace {

constexpr const char* kShopIcons = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/";
constexpr Color kCream{1.0f, 0.97f, 0.9f, 1};
constexpr Color kDeepInk{0.3f, 0.18f, 0.14f, 1};

std::string shopIcon(const char* kind) { return std::string(kShopIcons) + kind + ".png"; }

// A balance chip of the top bar: the currency's icon and its amount.
Text& balanceChip(Engine& engine, const char* name, SceneObject& parent, Vec2 position, const char* icon) {
    (void)engine;
    namespace W = Widgets;
    // The icon, then the amount on one line shrinking to what is left of the chip.
    SceneObject& chip = W::element(parent, name, {124, 52});
    chip.getComponent<RectTransform>()->anchoredPosition = position;
    chip.addComponent<Image>().color = {1, 1, 1, 0.85f};
    W::stack(chip, Axis::Horizontal, 4, {4, 8, 4, 4}, TextAnchor::MiddleLeft).stretchAcross = false;
    W::picture(chip, "Icon", shopIcon(icon), {42, 42});
    auto& amount = W::lineLabel(chip, "Amount", "0", W::TextStyle::Body, kDeepInk);
    amount.alignment = TextAnchor::MiddleRight;
    amount.minFontSize = 14;
    W::flexible(W::preferSize(amount.sceneObject(), {0, 44}).sceneObject(), 1, 0);
    return amount;
}

// One row of the featured board: picture, name, chance.
struct BoardRow {
    Image* image;
    Text* name;
    Text* chance;
};
BoardRow boardRow(Engine& engine, const char* name, SceneObject& board, float y) {
    SceneObject& row = element(engine, name, board, {0, y}, {440, 62});
    row.addComponent<Image>().spritePath = uiArt("featured_row.png");
    auto& image = picture(engine, "Picture", row, {-180, 0}, {54, 54}, uiArt("reward_placeholder.png"));
    auto& title = label(engine, "Name", row, {-30, 0}, {230, 44}, "—", 22, kDeepInk);
    title.alignment = TextAnchor::MiddleLeft;
    title.wrap = false;
    auto& chance = label(engine, "Chance", row, {160, 0}, {100, 44}, "—", 24, {0.55f, 0.2f, 0.45f, 1});
    chance.alignment = TextAnchor::MiddleRight;
    return {&image, &title, &chance};
}

Text& digit(Engine& engine, const char* name, SceneObject& parent, float x) {
    SceneObject& box = element(engine, name, parent, {x, 0}, {30, 40});
    box.addComponent<Image>().color = {0.36f, 0.27f, 0.55f, 1};
    auto& text = label(engine, "Digit", box, {0, 0}, {30, 40}, "-", 26, {1, 1, 1, 1});
    return text;
}

PickUpManager& buildFeaturedBoard(Engine& engine, SceneObject& screen) {
    SceneObject& board = element(engine, "FeaturedBoard", screen, {0, 118}, {500, 510});
    board.addComponent<Image>().spritePath = uiArt("featured_board.png");
    auto& manager = board.addComponent<PickUpManager>();

    label(engine, "Heading", board, {0, 214}, {300, 40}, "本月精選", 28, kDeepInk);
    manager.CatImage = &picture(engine, "FeaturedCatImage", board, {-120, 112}, {176, 176}, "");
    manager.CatTierImage = &picture(engine, "FeaturedCatTier", board, {-196, 176}, {56, 56}, "");
    auto& name = label(engine, "FeaturedCatName", board, {-120, 10}, {220, 34}, "", 26, kDeepInk);
    name.wrap = false;
    manager.CatName = &name;

    label(engine, "CountdownCaption", board, {100, 160}, {220, 30}, "距離本期結束", 20, kDeepInk);
    SceneObject& countdown = element(engine, "Countdown", board, {100, 118}, {220, 44});
    manager.d_TensDigits = &digit(engine, "DaysTens", countdown, -92);
    manager.d_UnitsDigits = &digit(engine, "DaysUnits", countdown, -58);
    label(engine, "Days", countdown, {-24, 0}, {34, 40}, "天", 22, kDeepInk);
    manager.h_TensDigits = &digit(engine, "HoursTens", countdown, 12);
    manager.h_UnitsDigits = &digit(engine, "HoursUnits", countdown, 46);
    label(engine, "Hours", countdown, {80, 0}, {34, 40}, "時", 22, kDeepInk);
    auto& pity = label(engine, "GuaranteeProgress", board, {100, 62}, {240, 34}, "(４)保底進度：0/100", 20, kDeepInk);
    pity.wrap = false;
    manager.totalGachaCount = &pity;

    BoardRow first = boardRow(engine, "FirstReward", board, -38);
    BoardRow second = boardRow(engine, "SecondReward", board, -108);
    BoardRow third = boardRow(engine, "ThirdReward", board, -178);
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
Button& summonButton(Engine& engine, const char* name, SceneObject& parent, float x, const char* art,
                     const char* caption, Image*& costImage, Text*& costText) {
    Button& button = SummonWidgets::button(engine, name, parent, {x, 0}, art, "", kCaption, {230, 118});
    label(engine, "Label", button.sceneObject(), {0, 20}, {200, 44}, caption, 30, kInk);
    SceneObject& price = element(engine, "Price", button.sceneObject(), {0, -22}, {160, 40});
    costImage = &picture(engine, "CostIcon", price, {-36, 0}, {38, 38}, "");
    auto& text = label(engine, "CostText", price, {22, 0}, {80, 38}, "-", 26, kInk);
    text.alignment = TextAnchor::MiddleLeft;
    costText = &text;
    return button;
}

GachaOddsView& buildOddsPanel(Engine& engine, SceneObject& root) {
    (void)engine;
    namespace W = Widgets;
    // The note, the rows (one per reward: picture, name, chance), the guarantee rule, the close.
    W::Modal panel = W::modal(root, kOddsPanel, "機率說明", {500, 800}, "reward_frame.png");
    W::lineLabel(panel.body, "Note", "每一抽獲得各獎勵的機率", W::TextStyle::Caption, kDeepInk);
    SceneObject& rows = W::column(panel.body, "OddsRows", 8);
    W::preferSize(rows, {430, 0});
    W::flexible(rows, 0, 1);
    SceneObject& row = W::row(rows, "OddsRow", 10, {}, TextAnchor::MiddleLeft);
    W::preferSize(row, {430, 52});
    W::picture(row, "Picture", uiArt("reward_placeholder.png"), {44, 44});
    auto& name = W::lineLabel(row, "Name", "", W::TextStyle::Caption, kDeepInk);
    name.fontSize = 21;
    name.alignment = TextAnchor::MiddleLeft;
    W::flexible(W::preferSize(name.sceneObject(), {0, 44}).sceneObject(), 1, 0);
    auto& chance = W::lineLabel(row, "Chance", "", W::TextStyle::Caption, Color{0.55f, 0.2f, 0.45f, 1});
    chance.fontSize = 22;
    chance.alignment = TextAnchor::MiddleRight;
    row.SetActive(false);
    auto& rule = W::label(panel.body, "GuaranteeRule", "", W::TextStyle::Small, kDeepInk);
    rule.fontSize = 18;
    rule.alignment = TextAnchor::UpperLeft;
    rule.fit = TextFit::Shrink;
    rule.minFontSize = 13;
    W::preferSize(rule.sceneObject(), {0, 120});

    auto& view = panel.root.addComponent<GachaOddsView>();
    view.panel = &panel.root;
    view.rowContainer = &rows;
    view.rowTemplate = &row;
    view.ruleText = &rule;
    W::button(panel.body, kOddsCloseButton, "知道了", W::ButtonArt::Primary, {300, 84})
        .onClick.AddListener(view, [](GachaOddsView& v) { v.Close(); });
    return view;
}

// A small panel of the turn table with one button that runs `action` on the table.
template <class Action>
SceneObject& turnTableNotice(Engine& engine, SceneObject& root, TurnTablePlay& table, const char* name,
                             const char* title, const char* buttonName, const char* caption, Action action) {
    SceneObject& panel = modal(engine, name, root, title, {460, 420}, "notice_frame.png");
    button(engine, buttonName, *panel.findChild("Frame"), {0, -128}, "button_secondary.png", caption)
        .onClick.AddListener(table, action);
    return panel;
}

TurnTablePlay& buildTurnTable(Engine& engine, SceneObject& root) {
    SceneObject& panel = modal(engine, kTurnTablePanel, root, "幸運轉盤", {500, 800}, "reward_frame.png");
    SceneObject& frame = *panel.findChild("Frame");
    auto& table = panel.addComponent<TurnTablePlay>();
    auto& sound = panel.addComponent<AudioSource>();
    sound.clip = AudioClip::Load("Assets/Resources/SoundEffect/TurnTableClick.wav");
    sound.outputAudioMixerGroup = "sfx";
    table.ClickSound = &sound;

    picture(engine, "Wheel", frame, {0, 80}, {400, 400}, uiArt("turn_table_wheel.png"));
    auto& record = label(engine, "RecordText", frame, {0, -160}, {420, 44}, "", 30, kDeepInk);
    table.RecordText = &record;
    label(engine, "ComingSoon", frame, {0, -212}, {420, 36}, "轉盤即將開放，敬請期待！", 22, kDeepInk);
    button(engine, kTurnTableAboutButton, frame, {192, 318}, "badge_help.png", "", kCaption, {72, 72})
        .onClick.AddListener(table, &TurnTablePlay::CallAbout);
    Ref<SceneObject> panelRef(&panel);
    button(engine, kTurnTableCloseButton, frame, {0, -318}, "button_primary.png", "返回").onClick.AddListener([panelRef] {
        if (panelRef) panelRef->SetActive(false);
    });

    SceneObject& about = modal(engine, kTurnTableAboutPanel, root, "轉盤說明", {460, 420}, "notice_frame.png");
    label(engine, "Text", *about.findChild("Frame"), {0, 30}, {380, 130},
          "每轉一次累計一次，累計 100 次必中大獎。", 22, kDeepInk);
    button(engine, kTurnTableAboutCloseButton, *about.findChild("Frame"), {0, -128}, "button_secondary.png", "知道了")
        .onClick.AddListener(table, &TurnTablePlay::CloseAbout);
    table.About = &about;

    table.settlement1 = &turnTableNotice(engine, root, table, "TurnTableSettlement1", "轉盤結果", "TurnTableSettlement1Button",
                                         "確定", [](TurnTablePlay& t) { t.reviewSettlement(); });
    table.settlement10 = &turnTableNotice(engine, root, table, "TurnTableSettlement10", "十連結果",
                                          "TurnTableSettlement10Button", "確定",
                                          [](TurnTablePlay& t) { t.reviewSettlement(); });
    table.Check = &turnTableNotice(engine, root, table, "TurnTableCheck", "確定要轉嗎？", "TurnTableCheckCancelButton",
                                   "取消", [](TurnTablePlay& t) { t.Cancel(); });
    table.CheckTicket = &turnTableNotice(engine, root, table, "TurnTableCheckTicket", "使用召喚券？",
                                         "TurnTableCheckTicketCancelButton", "取消",
                                         [](TurnTablePlay& t) { t.Cancel(); });
    table.CheckFailed = &turnTableNotice(engine, root, table, "TurnTableCheckFailed", "數量不足",
                                         "TurnTableCheckFailedButton", "知道了",
                                         [](TurnTablePlay& t) { t.FailedGOShop(); });
    return table;
}

}  // namespace

void buildGachaScreen(Engine& engine) {
    SceneObject& root = engine.createObject("Gacha");
    root.addComponent<Canvas>();

    SceneObject& screen = filling(engine, "GachaScreen", root);
    auto& backdrop = screen.addComponent<Image>();
    backdrop.spritePath = "Assets/Resources_moved/召喚/summon_hall.png";
    backdrop.color = kCream;

    // Top bar: back, title, balances.
    SceneObject& top = element(engine, "TopBar", screen, {0, 420}, {520, 80});
    label(engine, "Title", top, {-98, 0}, {140, 50}, "喵喵召喚", 30, {1, 1, 1, 1});
    Text& tickets = balanceChip(engine, "SummonTicketBalance", top, {62, 0}, "summonTicket");
    Text& gems = balanceChip(engine, "GemBalance", top, {194, 0}, "gem");

    PickUpManager& board = buildFeaturedBoard(engine, screen);

    // The stone between the board and the buttons, with the odds and turn-table shortcuts.
    picture(engine, "SummonStone", screen, {0, -218}, {150, 150}, "Assets/Resources_moved/召喚/召喚石.png");
    Button& odds = button(engine, kOddsButton, screen, {-190, -218}, "badge_odds.png", "", kCaption, {104, 104});
    Button& turnTable = button(engine, kTurnTableButton, screen, {190, -218}, "badge_turn_table.png", "", kCaption, {104, 104});
    // The badges' words are text over the plain art, so they follow the language.
    for (auto [badge, key] : {std::pair{&odds, "Summon.OddsBadge"}, std::pair{&turnTable, "TurnTable.Badge"}}) {
        SceneObject& captionObject = element(engine, "Label", badge->sceneObject(), {0, -24}, {92, 34});
        auto& caption = captionObject.addComponent<Text>();
        SetText(caption, key);
        caption.fontSize = 24;
        caption.color = kCaption;
        caption.wrap = false;
        caption.fit = TextFit::Shrink;
    }

    // The two summon buttons with their prices.
    SceneObject& buttons = element(engine, "SummonButtons", screen, {0, -360}, {520, 120});
    auto& display = buttons.addComponent<GachaDisplay>();
    Image* onceImage = nullptr;
    Text* onceText = nullptr;
    Image* tenImage = nullptr;
    Text* tenText = nullptr;
    Button& once = summonButton(engine, kSummonOnceButton, buttons, -130, "button_secondary.png", "召喚 1 次", onceImage, onceText);
    Button& ten = summonButton(engine, kSummonTenButton, buttons, 130, "button_primary.png", "召喚 10 次", tenImage, tenText);
    display.onceCostImage = onceImage;
    display.onceCostText = onceText;
    display.tenTimesCostImage = tenImage;
    display.tenTimesCostText = tenText;
    label(engine, "Hint", screen, {0, -446}, {500, 30}, "十連召喚遇上保底時，可額外多得一個大獎", 18, {1, 1, 1, 1});

    addBackButton(engine, screen);

    GachaOddsView& oddsView = buildOddsPanel(engine, root);
    TurnTablePlay& table = buildTurnTable(engine, root);
    RewardController& rewards = buildRewardPanel(engine);
    SummonReveal& reveal = buildSummonReveal(engine, rewards);

    auto& manager = screen.addComponent<GachaManager>();
    manager.buttonUI = &display;
    manager.bulletinBoard = &board;
    manager.rewardController = &rewards;
    manager.reveal = &reveal;
    manager.summonTicketsText = &tickets;
    manager.gemsText = &gems;
    manager.summonButtons = {Ref<Button>(&once), Ref<Button>(&ten)};
    manager.GachaImage = &screen;
    once.interactable = false;  // opened once the table is read
    ten.interactable = false;
    once.onClick.AddListener(manager, [](GachaManager& m) { m.OnGachaButtonPressed(1); });
    ten.onClick.AddListener(manager, [](GachaManager& m) { m.OnGachaButtonPressed(10); });
    odds.onClick.AddListener(manager, [view = Ref<GachaOddsView>(&oddsView)](GachaManager& m) {
        if (view) view->Open(m._currentAvailableGacha);
    });
    turnTable.onClick.AddListener(table, [](TurnTablePlay& t) {
        t.sceneObject().SetActive(true);
    });
}

}  // namespace Vellum::Scenes
