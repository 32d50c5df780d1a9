#pragma once

#include "Framework/DataSet.hpp"

#include <string>

namespace Vellum::Shop {

// The advertisement service's game ids and test mode, kept in a configuration asset
// rather than in the code.
struct AdsConfig {
    static constexpr const char* ConfigPath = "Config/AdsConfig";
    std::string androidGameId;
    std::string iOSGameId;
    bool testMode = true;
    void Read(const DataFields& fields);
};

}  // namespace Vellum::Shop
