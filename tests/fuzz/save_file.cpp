// Save files moved between devices ("vellum-save-<time>.json", read by the import): the whole
// file is checked (its mark, version and seal, then every value) before anything is used.
// A file that fails is refused with a ServiceFailure saying why.
//
// A mutated file almost never matches its seal, so each input is also read a second time
// sealed anew as the export seals it (SHA-256 of the rest), to reach the checks behind it.
#include "FuzzSupport.hpp"
#include "Platform/Services/Embedded/SaveArchive.hpp"
#include "Platform/Services/Embedded/Sha256.hpp"
#include "Platform/Services/ServiceCalls.hpp"

#include <nlohmann/json.hpp>

#include <limits>

namespace {

using namespace Vellum::Platform;

const Embedded::SaveRules& gameRules() {
    static const Embedded::SaveRules rules{{"COOKIES", "GEMS", "ADVENTURETICKETS", "SUMMONTICKETS", "GENERALFRAGMENTS"},
                                           {"AVAILABLECAT", "AVAILABLEGIFT"},
                                           std::numeric_limits<std::int64_t>::max()};
    return rules;
}

void decode(std::string_view text) {
    try {
        Embedded::decodeSave(text, gameRules());
    } catch (const ServiceFailure&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = Vellum::Fuzz::text(data, size);
    decode(text);
    auto resealed = nlohmann::json::parse(text, nullptr, false);
    if (resealed.is_discarded() || !resealed.is_object()) return 0;
    resealed.erase("seal");
    try {
        const std::string seal = "sha256:" + Embedded::sha256Hex(resealed.dump());
        resealed["seal"] = seal;
        decode(resealed.dump());
    } catch (const nlohmann::json::exception&) {
        // Text that cannot be written back as JSON: only the file as it was is read.
    }
    return 0;
}
