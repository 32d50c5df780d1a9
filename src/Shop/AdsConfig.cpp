/*
 * Reads both game ids and the test flag, which falls back to true.
 */
#include "Shop/AdsConfig.hpp"

namespace Vellum::Shop {

void AdsConfig::Read(const DataFields& fields) {
    androidGameId = fields.getString("androidGameId");
    iOSGameId = fields.getString("iOSGameId");
    testMode = fields.getBool("testMode", true);
}

}  // namespace Vellum::Shop
