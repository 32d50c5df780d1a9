// Runner scripts: the text of a --script file is split into lines and every verb checked.
#include "App/ScriptRunner.hpp"
#include "FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Vellum::App::parseScript(Vellum::Fuzz::text(data, size));
    return 0;
}
