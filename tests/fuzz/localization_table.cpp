// The localization table (LocalizationDataSet.json), read as a data table of rows by ID.
#include "Framework/Localization.hpp"
#include "FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Vellum::LocalizationDataSet::LoadFromText(Vellum::Fuzz::text(data, size));
    Vellum::LocalizationDataSet::Reset();
    return 0;
}
