/*
 * Clears the notification centre, both configs and the localization data, so one test's state
 * cannot reach the next.
 */
#include "Support/GlobalStateReset.hpp"

#include "Framework/Config.hpp"
#include "Framework/Localization.hpp"
#include "Framework/NotificationCenter.hpp"

namespace Vellum::Testing {

void resetGlobalState() {
    NotificationCenter::Reset();
    Config<LocalizeConfig>::Reset();
    Config<DataSetConfig>::Reset();
    LocalizationDataSet::Reset();
}

}  // namespace Vellum::Testing
