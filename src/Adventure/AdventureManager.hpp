#pragma once

#include "Adventure/MapModel.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/Routine.hpp"
#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/PlayerOperations.hpp"
#include "Platform/Services/ServiceTask.hpp"
#include "Platform/Services/Subscription.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Vellum {
class CatModel;
}
namespace Vellum::Platform {
class Animator;
class AudioSource;
class Button;
class Collider2D;
class SpriteRenderer;
class Text;
struct TextAssetResult;
}  // namespace Vellum::Platform

// The adventure screen: one map at a time with its cats and how many of them the player
// holds, the adventure tickets, and the run: one ticket, then taps on the map's building
// until its closing animation has played, then a cat drawn by tier (fragments for one
// already held) and a yarn ball.
class AdventureManager : public Vellum::Platform::Component {
public:
    static constexpr const char* ticketBalanceID = "ADVENTURETICKETS";
    static constexpr const char* kMapsPath = "Assets/Resources_moved/探索/adventure_maps.json";
    static constexpr const char* kMapArtFolder = "Assets/Resources_moved/探索/";
    static constexpr const char* kCatIconTag = "AdventureCatIcon";
    static constexpr const char* kBackToMain = "BackToMain";
    static constexpr const char* kStartCaption = "探險";
    static constexpr const char* kStartCaptionKey = "Home.Adventure";
    static constexpr const char* kEndState = "Foreground Image end";
    static constexpr int kBalancesPerFetch = 2;
    static constexpr std::int32_t kTutorialCatID = 30;
    static constexpr std::int32_t kYarnBallGiftID = 100;
    static constexpr const char* kYarnBallName = "毛線球";

    std::vector<MapModel> maps;
    std::int32_t pageIndex = 0;
    std::int32_t adventureTickets = 0;
    std::int32_t currentTapCounts = 0;
    std::int32_t TapCounts = 5;
    std::map<std::string, std::int32_t> tierToFragmentMap{{"S", 15}, {"A", 10}, {"B", 5}, {"C", 3}, {"D", 2}};

    // Scene references.
    Vellum::Platform::Ref<Vellum::Platform::SpriteRenderer> BackgroundImage;
    Vellum::Platform::Ref<Vellum::Platform::SpriteRenderer> ForegroundImage;  // the building, with its collider
    Vellum::Platform::Ref<Vellum::Platform::Animator> ForegroundAnim;
    Vellum::Platform::Ref<Vellum::Platform::Text> TitleName;
    Vellum::Platform::Ref<Vellum::Platform::Text> CollectionProgressText;
    Vellum::Platform::Ref<Vellum::Platform::Text> AdventureTicketsText;
    Vellum::Platform::Ref<Vellum::Platform::Button> StartAdventureButton;
    Vellum::Platform::Ref<Vellum::Platform::Text> StartAdventureCaption;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> LeftArrow;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> RightArrow;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> BackToMainButton;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> RewardController;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> TicketInsufficientPanel;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> CatGrid;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> CatIcon;  // inactive template tagged "AdventureCatIcon"
    Vellum::Platform::Ref<Vellum::Platform::AudioSource> adventureSFX;
    // Held for the scene; no logic reads them.
    float CountdownSeconds = 0;
    std::int32_t _eta = -1;
    bool isStartAdventure = false;

    void ToNextPlace();
    void ToPreviousPlace();
    void OnClickStartAdventure();
    // One more adventure ticket, locally and on the economy service (the daily refresh);
    // works on a plain instance that sits on no scene object.
    void GiveTicket();
    void StopAdventure();
    void StopAdventure(Vellum::EventArgs& args);

    void parseMapsInfo(const Vellum::Platform::TextAssetResult& result);
    void gotoPage(int index);
    void placeCatsGrid(const std::vector<std::int32_t>& mapProvideCats, const std::vector<std::int32_t>& unlockedCats);
    void updateTickets();
    void DecrementAdventureTime(Vellum::EventArgs& args);
    // Outside a run: draws the cat and grants it (and the yarn ball) as one operation, shown
    // on the reward panel once the services took it.
    void generateReward(const std::vector<std::int32_t>& providedCatIDs);
    void giveReward(Vellum::CatModel* targetCat);

    // A run is under way: from a successful start until its reward (or its refusal).
    bool isRunning() const { return running_; }
    // Taps still count: a run is under way and it has not had all its taps.
    bool acceptsTaps() const { return running_ && currentTapCounts < TapCounts; }
    const MapModel* currentMap() const;
    // The held cats among the current map's, in map order.
    std::vector<std::int32_t> unlockedCatsOfCurrentMap() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // A run's reward, drawn as the run starts: the cat, whether it is held, and the fragments
    // a held cat of its tier gets.
    struct AdventureReward {
        Vellum::CatModel* cat = nullptr;
        bool held = false;
        std::int32_t fragments = 0;
    };

    // `otherwise` ends the error line when there is no cat to give.
    std::optional<AdventureReward> drawReward(const std::vector<std::int32_t>& providedCatIDs, const char* otherwise);
    std::optional<AdventureReward> rewardFor(Vellum::CatModel* targetCat, const char* otherwise) const;
    Vellum::Platform::ServiceTask<Vellum::Platform::OperationResult> sendReward(const AdventureReward& reward,
                                                                                bool withTicket);
    void showReward(const AdventureReward& reward);
    Vellum::Platform::Routine startAdventure();
    Vellum::Platform::Routine fetchTickets();
    void loadBackground();
    void loadForeground();
    void showTickets();
    void setControlsForRun(bool running);
    void resetBuilding();
    void onBalanceUpdated(const std::string& currencyId);
    Vellum::Platform::Collider2D* buildingCollider() const;
    void registerDump();

    bool running_ = false;
    bool listening_ = false;
    bool dumpRegistered_ = false;
    // The run under way: its reward and the one operation of its ticket and reward.
    std::optional<AdventureReward> runReward_;
    std::optional<Vellum::Platform::ServiceTask<Vellum::Platform::OperationResult>> runGrant_;
    Vellum::Platform::Subscription balanceUpdated_;
};
