#include "Account/PlayerDataManager.hpp"

PlayerDataManager::PlayerDataManager() {}
std::int64_t PlayerDataManager::Balance(BalanceType) const { return 0; }
std::int32_t PlayerDataManager::CookieMultiplier(const std::string&, std::int32_t) const { return 0; }
void PlayerDataManager::IncrementBalance(BalanceType, std::int32_t) {}
void PlayerDataManager::DecrementBalance(BalanceType, std::int32_t) {}
void PlayerDataManager::changePFP(std::int32_t _pfpID) { pfpID = _pfpID; }
void PlayerDataManager::savePFP(std::int32_t) {}
void PlayerDataManager::updateBalance() {}
Vellum::Platform::Routine PlayerDataManager::updatePFP() { co_return; }
void PlayerDataManager::Awake() { Vellum::Singleton<PlayerDataManager>::Awake(); }
void PlayerDataManager::Start() {}
void PlayerDataManager::OnDestroy() {}
