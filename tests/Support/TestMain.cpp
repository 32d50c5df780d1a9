// The main of every test binary. A fatal assertion (ASSERT_*) inside a fixture helper
// only returns from the helper; here it also stops the test that called it, as it would
// have written in the test's own body: the failure is turned into an exception that the
// test framework catches and reports, ending the test.
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class FatalFailureStopsTheTest : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        // The failure the framework records for the exception itself has no source file.
        if (result.fatally_failed() && result.file_name() != nullptr) {
            throw std::runtime_error("a fatal assertion failed (above); the test stops here");
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Appended last, so the failure has been printed before the test is stopped.
    ::testing::UnitTest::GetInstance()->listeners().Append(new FatalFailureStopsTheTest);
    return RUN_ALL_TESTS();
}
