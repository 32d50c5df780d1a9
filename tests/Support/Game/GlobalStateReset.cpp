#include "Support/GlobalStateReset.hpp"

#include "Framework/Config.hpp"
#include "Framework/Localization.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace Vellum::Testing {

void resetGlobalState() {
    NotificationCenter::Reset();
    Config<LocalizeConfig>::Reset();
    Config<DataSetConfig>::Reset();
    // The game has its localization table from its first screen on, so every test starts with
    // it in (a test of the table's own loading resets it first).
    LocalizationDataSet::Reset();
    std::ifstream in(assetDir() / "Resources_moved" / "Localization" / "LocalizationDataSet.json");
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!LocalizationDataSet::LoadFromText(table)) ADD_FAILURE() << "the game's localization table did not load";
}

}  // namespace Vellum::Testing
