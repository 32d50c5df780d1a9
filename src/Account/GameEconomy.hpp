#pragma once

#include "Platform/Services/ServiceHub.hpp"

namespace Vellum {

// The game's configuration of the hosted economy: the five currencies and the two
// inventory definitions (cats and gifts).
Platform::EconomyDefinitions GameEconomy();

// `settings` with the game's economy filled in: every hub the game opens is made with it.
Platform::ServiceHubSettings GameServiceSettings(Platform::ServiceHubSettings settings = {});

}  // namespace Vellum
