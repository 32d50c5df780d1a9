#include "Cats/GiftDataManager.hpp"

namespace Vellum {

void GiftDataManager::Awake() { Singleton<GiftDataManager>::Awake(); }
void GiftDataManager::OnDestroy() {}
void GiftDataManager::ParseGiftsDatabase() {}
void GiftDataManager::_parseGiftsDatabaseJson(const Platform::TextAssetResult&) {}
Platform::Routine GiftDataManager::checkPlayerInventory() { co_return; }
void GiftDataManager::IncrementGift(std::int32_t, std::int32_t) {}
void GiftDataManager::DecrementGift(std::int32_t) {}
GiftModel* GiftDataManager::getGiftDatabaseByID(std::int32_t) const { return nullptr; }
GiftModel* GiftDataManager::getGiftByName(const std::string&) const { return nullptr; }
bool GiftDataManager::isGiftExistedInInventory(std::int32_t) const { return false; }

}  // namespace Vellum
