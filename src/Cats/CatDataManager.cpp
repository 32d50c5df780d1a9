#include "Cats/CatDataManager.hpp"

namespace Vellum {

CatDataManager::CatDataManager()
    : starLevelUpgradeCookieCost{1000,   3000,   5000,   7000,   9000,   20000,  40000,
                                 60000,  80000,  100000, 130000, 160000, 190000, 220000,
                                 250000, 280000, 310000, 340000, 370000, 400000},
      starLevelCookieTierMultipler{{"S", 1.0}, {"A", 0.5}, {"B", 0.3}, {"C", 0.21}, {"D", 0.168}} {}

void CatDataManager::Awake() { Singleton<CatDataManager>::Awake(); }
void CatDataManager::OnDestroy() {}
void CatDataManager::ParseCatsDatabase() {}
void CatDataManager::_parseCatsDatabaseJson(const Platform::TextAssetResult&) {}
Platform::Routine CatDataManager::checkPlayerInventory() { co_return; }
void CatDataManager::saveToInventory(CatModel*) {}
void CatDataManager::updateSelectedCat(CatModel* targetCat) { CurrentCat = targetCat; }
CatModel* CatDataManager::getCatDatabaseByName(const std::string&) const { return nullptr; }
CatModel* CatDataManager::getCatDatabaseByID(std::int32_t) const { return nullptr; }
CatModel* CatDataManager::getAvailableCatByName(const std::string&) const { return nullptr; }
CatModel* CatDataManager::getAvailableCatByID(std::int32_t) const { return nullptr; }
bool CatDataManager::isCatAvailable(std::int32_t) const { return false; }
void CatDataManager::upgradeStarLevel(CatModel*) {}
std::optional<double> CatDataManager::starUpgradeCost(const CatModel&) const { return std::nullopt; }

}  // namespace Vellum
