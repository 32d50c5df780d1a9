// The summon table (gacha_database.json): the month's entry and its rewards. Damage is
// reported by a std::runtime_error naming it (the summon screen then stays closed).
#include "FuzzSupport.hpp"
#include "Summon/GachaTable.hpp"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The month follows the input's length, so every month's entry gets its turn.
    const int month = static_cast<int>(size % 12) + 1;
    try {
        Vellum::Summon::parseGachaMonth(Vellum::Fuzz::text(data, size), month);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
