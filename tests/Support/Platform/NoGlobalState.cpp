#include "Support/GlobalStateReset.hpp"

namespace Vellum::Testing {

// The platform keeps no process-wide game state: its tests have nothing to clear.
void resetGlobalState() {}

}  // namespace Vellum::Testing
