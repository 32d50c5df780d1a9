// The file the runner verb `type-from NAME FILE POINTER` reads: a JSON dump, and the text at a
// JSON pointer in it. The input is the pointer, a zero byte, then the file's bytes.
#include "App/ScriptRunner.hpp"
#include "FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = Vellum::Fuzz::text(data, size);
    const auto split = input.find('\0');
    const std::string pointer = split == std::string::npos ? "/saveTransfer/transferCode" : input.substr(0, split);
    const auto file = Vellum::Fuzz::scratchDirectory() / "dump.json";
    Vellum::Fuzz::writeFile(file, split == std::string::npos ? input : input.substr(split + 1));
    std::string error;
    Vellum::App::textFromJsonFile(file.string(), pointer, error);
    return 0;
}
