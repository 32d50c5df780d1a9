#pragma once

#include "Account/BalanceType.hpp"
#include "Framework/CountingNumber.hpp"
#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/Routine.hpp"
#include "Summon/GachaModel.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vellum {
class EventArgs;
}
namespace Vellum::Platform {
class Button;
class Text;
struct TextAssetResult;
}  // namespace Vellum::Platform

class GachaDisplay;
class PickUpManager;
class RewardController;
class SummonReveal;

// The summon: the current month's entry of the summon table, the price check and charge,
// weighted draws with a guarantee counter, and the grant of what was won (gifts, cats or
// star fragments for a cat already held, currencies). The reward panel shows the result.
class GachaManager : public Vellum::Platform::Component {
public:
    static constexpr const char* kGachaDatabasePath = "Assets/Resources_moved/召喚/gacha_database.json";
    static constexpr std::int32_t kGuaranteeDraws = 100;

    // The table's state: loading, ready to summon, or unusable (a summon is refused).
    enum class TableState { Loading, Ready, Unusable };

    GachaManager();

    std::vector<GachaModel> _currentAvailableGacha;
    std::int32_t _currentBaseCost = -1;
    BalanceType _currentCostType = BalanceType::summonTicket;
    std::int32_t gachaCount = 0;
    bool gaveGrandPrice = false;
    std::map<std::string, std::int32_t> tierToFragmentMap;

    // Scene references.
    Vellum::Platform::Ref<GachaDisplay> buttonUI;
    Vellum::Platform::Ref<PickUpManager> bulletinBoard;
    Vellum::Platform::Ref<RewardController> rewardController;
    // Plays a granted summon before its reward panel (optional: without it the panel opens at once).
    Vellum::Platform::Ref<SummonReveal> reveal;
    Vellum::Platform::Ref<Vellum::Platform::Text> summonTicketsText;
    Vellum::Platform::Ref<Vellum::Platform::Text> gemsText;
    // The buttons that start a summon: closed while the table cannot be used or a charge is under way.
    std::vector<Vellum::Platform::Ref<Vellum::Platform::Button>> summonButtons;
    // Held for the scene; no logic reads them.
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> SecondConfirmPanel;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> GachaImage;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> CostInfo;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> CostInfoPrice;

    // Bound to the one-draw button with 1 and the ten-draw button with 10.
    void OnGachaButtonPressed(int times);

    TableState tableState() const { return tableState_; }
    // True from an accepted press until its rewards were granted (or its charge refused).
    bool summoning() const { return charging_; }
    // What the last summon drew, in order (the guarantee's prize where it fell).
    const std::vector<GachaModel>& lastSummon() const { return lastSummon_; }

    void _parseGachaDatabase();
    void _parseJson(const Vellum::Platform::TextAssetResult& result);
    // Draws `times` rewards (with the guarantee), then charges `cost` and grants them all in
    // one operation (giveReward); a refused operation undoes the draws.
    void startGacha(int times, std::int32_t cost = 0);
    GachaModel generateRewards();
    // Charges `cost` of the month's currency (none for 0) and grants `won` in one operation:
    // all or nothing. The reward panel shows what was granted once it succeeded, on this
    // screen, or, if the player left it meanwhile, the next time it opens.
    void giveReward(const std::vector<GachaModel>& won, std::int32_t cost = 0);
    void currencyUpdate();
    void currencyUpdateEventHandler(Vellum::EventArgs& args);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Vellum::Platform::Routine firstFrameSetup();
    void drawBalances();
    void refuseTable(const std::string& why);
    void updateButtons();
    void registerDumps();

    TableState tableState_ = TableState::Loading;
    std::vector<GachaModel> lastSummon_;
    // What a refused summon puts back.
    std::int32_t counterBeforeSummon_ = 0;
    std::vector<GachaModel> lastBeforeSummon_;
    std::vector<bool> guaranteeDraws_;  // which entries of the summon being granted are the guarantee's prize
    int drawsOfSummon_ = 0;  // the draws of the summon being granted (one quest event each)
    bool charging_ = false;
    bool listening_ = false;
    bool dumpsRegistered_ = false;
    // The top bar's figures count to a new balance (a summon paid, a ticket bought), seen.
    Vellum::CountingNumber ticketsShown_;
    Vellum::CountingNumber gemsShown_;
};
