#pragma once

namespace Vellum {

// The day's free adventure ticket: one "ADVENTURETICKETS" more on the economy service.
// A refused grant is logged.
void GrantDailyAdventureTicket();

}  // namespace Vellum
