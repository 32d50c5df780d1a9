/*
 * Loads skeletons written by the asset pipeline into a running engine, puts each on a scene object
 * and plays its animations to the end, counting the Complete events. The cat test walks a
 * directory and advances each figure by hand, while the stone test names one asset and lets engine
 * time pass. Where nothing has been generated, both skip instead of failing.
 */
#include "Platform/Skeleton/SkeletonAnimation.hpp"
#include "Platform/Skeleton/SkeletonDataLoader.hpp"
#include "Platform/Assets.hpp"
#include "Support/EngineFixture.hpp"

#include <filesystem>
#include <string>
#include <vector>

using namespace Vellum::Platform;

namespace {

class GeneratedSkeletonsTest : public Vellum::Testing::EngineFixture {
protected:
    EngineOptions options() override {
        auto o = EngineFixture::options();
        // This replaces the whole list of roots, so the regular asset directory has to be named
        // next to the generated one.
        o.assetRoots = {Vellum::Testing::generatedAssetDir(), Vellum::Testing::assetDir()};
        return o;
    }
};

// Every figure the asset pipeline wrote loads in the runtime, wears both cat
// skins, and plays every action once without an error.
TEST_F(GeneratedSkeletonsTest, EveryGeneratedCatFigureLoadsAndPlays) {
    std::vector<std::filesystem::path> files;
    auto root = Vellum::Testing::generatedAssetDir() / "Rigging_Animations/Cats/Cats_AssetBundle";
    // Iterating over a missing directory would throw, and the test should reach its skip below
    // instead.
    if (std::filesystem::exists(root)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.path().filename().string().ends_with("_SkeletonData.asset")) files.push_back(entry.path());
        }
    }
    if (files.empty()) GTEST_SKIP() << "no generated figures in " << root;

    for (const auto& file : files) {
        // The loader takes a path relative to an asset root with forward slashes, not the absolute
        // path the iterator gives.
        auto relative = std::filesystem::relative(file, Vellum::Testing::generatedAssetDir()).generic_string();
        auto loaded = loadSkeletonData(relative);
        ASSERT_TRUE(loaded.success) << relative << ": " << loaded.error;
        auto& object = engine->createObject("Cat Renderer");
        auto& figure = SkeletonAnimation::AddToSceneObject(object, loaded.data, "yes");
        // The figure starts in "yes", so going to "no" and back tries both skins and leaves "yes"
        // on for the checks that follow.
        EXPECT_TRUE(figure.Skeleton().SetSkin("no")) << relative;
        EXPECT_TRUE(figure.Skeleton().SetSkin("yes")) << relative;
        EXPECT_GT(figure.localBounds().size.y, 0.0f) << relative;
        for (const char* name : {"idle", "tickle", "pet", "pet_failed", "sleep", "happy"}) {
            int completes = 0;
            auto entry = figure.AnimationState().SetAnimation(0, name, false);
            ASSERT_TRUE(entry) << relative << " " << name;
            // Attached before the figure advances, so the completion cannot be missed. The
            // animation does not loop, which is why exactly one is expected.
            entry->Complete += [&](TrackEntry&) { ++completes; };
            // Steps just past the end, so that rounding cannot leave the animation short of
            // completing.
            figure.advance(entry->Animation().duration + 0.01f);
            EXPECT_EQ(completes, 1) << relative << " " << name;
        }
        engine->destroy(object);
    }
    frames(1);
    // The log is checked once for all the figures, so a failure here does not say which one caused
    // it.
    EXPECT_FALSE(log->containsError("Skeleton")) << "no figure misses a picture";
}

// The tutorial's summoning stone plays its one animation once and completes.
TEST_F(GeneratedSkeletonsTest, SummoningStoneRisesOnce) {
    const std::string path = "Assets/Resources_moved/Tutorial/TeleStone/TeleStone_SkeletonData.asset";
    if (!engine->assets().resolve(path)) GTEST_SKIP() << "no generated stone";
    auto loaded = loadSkeletonData(path);
    ASSERT_TRUE(loaded.success) << loaded.error;
    auto& figure = SkeletonAnimation::AddToSceneObject(engine->createObject("TeleStone"), loaded.data);
    EXPECT_EQ(figure.Skeleton().skinName(), "default");
    int completes = 0;
    // Subscribes to the whole animation state, not to one entry, so it can be set before the
    // animation starts and has to check which one completed.
    figure.AnimationState().Complete += [&](TrackEntry& e) {
        EXPECT_EQ(e.animationName(), "1");
        ++completes;
    };
    auto entry = figure.AnimationState().SetAnimation(0, "1", false);
    ASSERT_TRUE(entry);
    // Engine time runs in frames, and the extra second leaves room for the last one to pass the
    // end.
    seconds(entry->Animation().duration + 1.0);
    EXPECT_EQ(completes, 1);
    EXPECT_GT(figure.meshBounds().size.y, 0.0f);
}

}  // namespace
