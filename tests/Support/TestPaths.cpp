// Keeps the support library non-empty until the engine fixture lands.
namespace Vellum::Testing {
const char* sourceDir() { return VELLUM_TEST_SOURCE_DIR; }
}  // namespace Vellum::Testing
