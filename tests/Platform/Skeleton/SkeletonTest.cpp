/*
 * Tests skeleton figures from parsing their data to drawing them. A test usually takes a figure
 * from a helper, which parses the shared test skeleton and gives it pictures, then starts an
 * animation and moves time on, either through the engine's frames or by advancing the figure
 * directly. Event handlers record what the animation state reports, while bones, slots, bounds and
 * draw lists show the resulting pose. The expected numbers follow from the keys, sizes and
 * durations in kTestSkeleton, so a change there changes them too. Loading tests write files into a
 * temporary directory that serves as the asset root.
 */
#include "Platform/Render/DrawList.hpp"
#include "Platform/Render/Texture.hpp"
#include "Platform/Skeleton/SkeletonAnimation.hpp"
#include "Platform/Skeleton/SkeletonDataLoader.hpp"
#include "Support/EngineFixture.hpp"
#include "TestSkeleton.hpp"

#include <fstream>
#include <string>
#include <vector>

using namespace Vellum::Platform;
using Vellum::Testing::TempDirectory;

namespace {

class SkeletonTest : public Vellum::Testing::EngineFixture {
protected:
    // Keeps the base fixture's options and replaces just the asset roots, so asset paths resolve
    // inside the directory that writeAsset fills.
    EngineOptions options() override {
        auto o = EngineFixture::options();
        o.assetRoots = {assets.path()};
        return o;
    }

    // The relative path is UTF-8 and may hold non-ASCII folder names, hence u8path. Binary mode
    // stores the text byte for byte, and the temporary stream closes at the end of its statement,
    // so the file is complete before a test loads it.
    void writeAsset(const std::string& relative, const std::string& text) {
        auto file = assets.path() / std::filesystem::u8path(relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Parsed test data with a small picture on every attachment, so it draws.
    std::shared_ptr<SkeletonData> data() {
        // Each call parses anew, so two calls give two separate objects that a test can tell apart
        // by pointer.
        std::string error;
        auto parsed = SkeletonData::parse(kTestSkeleton, error);
        EXPECT_TRUE(parsed) << error;
        auto picture = Texture::fromPixels(2, 2, std::vector<std::uint32_t>(4, 0xFF8800FFu), "part");
        for (auto& skin : parsed->skins) {
            for (auto& [slot, entries] : skin.attachments) {
                for (auto& [name, a] : entries) a.texture = picture;
            }
        }
        return parsed;
    }

    // Nothing plays on the new figure until the test calls SetAnimation. The default skin "no" has
    // no hat, so the accessory slot draws nothing.
    SkeletonAnimation& figure(std::string skin = "no") {
        auto& object = engine->createObject("Figure");
        return SkeletonAnimation::AddToSceneObject(object, data(), skin);
    }

    // Starts from an empty list each time, so the result is the number of slots that draw now, not
    // a running total.
    static std::size_t drawn(SkeletonAnimation& f) {
        DrawList list;
        f.Draw(list);
        return list.size();
    }

    TempDirectory assets;
};

// "idle" lasts 1 s, so 3.5 s of frames pass its end at 1, 2 and 3 s.
TEST_F(SkeletonTest, LoopingAnimationCompletesOncePerLoop) {
    auto& f = figure();
    int completes = 0;
    f.AnimationState().Complete += [&](TrackEntry& e) {
        EXPECT_EQ(e.animationName(), "idle");
        ++completes;
    };
    ASSERT_TRUE(f.AnimationState().SetAnimation(0, "idle", true));
    seconds(3.5);
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(f.AnimationState().currentName(0), "idle") << "a loop keeps playing";

    // One long step across two ends of the loop reports both.
    f.advance(2.0f);
    // The step goes from about 3.5 s to 5.5 s and crosses the ends at 4 and 5 s, which adds two to
    // the three counted before.
    EXPECT_EQ(completes, 5);
}

// "tickle" lasts 0.5 s: it is still current at 0.4 s and has been replaced at 0.6 s. The recorded
// calls fix the order in which the old entry is wound up and the new one starts.
TEST_F(SkeletonTest, SinglePlayCompletesOnceAndHoldsUntilReplaced) {
    auto& f = figure();
    std::vector<std::string> calls;
    auto& state = f.AnimationState();
    state.Start += [&](TrackEntry& e) { calls.push_back("start " + e.animationName()); };
    state.Interrupt += [&](TrackEntry& e) { calls.push_back("interrupt " + e.animationName()); };
    state.End += [&](TrackEntry& e) { calls.push_back("end " + e.animationName()); };
    state.Dispose += [&](TrackEntry& e) { calls.push_back("dispose " + e.animationName()); };
    // As the home-screen cat does: a finished single play returns to idle.
    state.Complete += [&](TrackEntry& e) {
        calls.push_back("complete " + e.animationName());
        // SetAnimation is called here while the finished entry is still reporting Complete, so the
        // state must allow its track to change from inside a handler.
        if (e.animationName() == "tickle") state.SetAnimation(0, "idle", true);
    };

    state.SetAnimation(0, "tickle", false);
    seconds(0.4);
    EXPECT_EQ(state.currentName(0), "tickle");
    seconds(0.2);
    EXPECT_EQ(state.currentName(0), "idle");
    // The old entry goes through interrupt, end and dispose before the new one reports its start.
    // A handler for Start can therefore count on the previous play being over.
    EXPECT_EQ(calls, (std::vector<std::string>{"start tickle", "complete tickle", "interrupt tickle", "end tickle",
                                               "dispose tickle", "start idle"}));

    calls.clear();
    // Keeps the returned entry so it can still be questioned after it has left the track.
    auto held = state.SetAnimation(0, "tickle", false);
    seconds(2.0);
    // The handler puts "idle" on the track at 0.5 s, and that loop completes too within the 2 s,
    // so just the "tickle" completions are counted.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "complete tickle"), 1);
    // Removes the handler that returns to "idle"; without it the next "tickle" stays on the track
    // after its end.
    state.Complete.clear();
    state.SetAnimation(0, "tickle", false);
    seconds(2.0);
    EXPECT_EQ(state.currentName(0), "tickle") << "a single play holds its last pose";
    // After 2 s the animation time stays at the duration of 0.5 s, which is what holds the last
    // pose.
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->AnimationTime(), 0.5f);
    EXPECT_TRUE(held->disposed());
}

// "blink" is keyed at 0.5 s of a 1 s loop. A run of 2.2 s meets it at 0.5 and 1.5 s and stops
// before the third at 2.5 s.
TEST_F(SkeletonTest, NamedEventsFireOncePerPlayAtTheirTime) {
    auto& f = figure();
    std::vector<double> at;
    f.AnimationState().Event += [&](TrackEntry&, const EventData& e) {
        EXPECT_EQ(e.name, "blink");
        // The engine clock is read inside the handler, so the tolerance has to cover an event
        // being reported on the frame that passes its key.
        at.push_back(engine->time().time());
    };
    f.AnimationState().SetAnimation(0, "idle", true);
    seconds(2.2);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 0.5, 0.02);
    EXPECT_NEAR(at[1], 1.5, 0.02);
}

TEST_F(SkeletonTest, QueuedAnimationFollowsTheCurrentOne) {
    auto& f = figure();
    auto& state = f.AnimationState();
    state.SetAnimation(0, "tickle", false);
    state.AddAnimation(0, "sleep", true);
    seconds(0.4);
    EXPECT_EQ(state.currentName(0), "tickle");
    seconds(0.2);
    EXPECT_EQ(state.currentName(0), "sleep");
    // 0.6 s have passed and "tickle" took 0.5 of them, which leaves 0.1 s for "sleep".
    EXPECT_NEAR(state.GetCurrent(0)->TrackTime(), 0.1f, 0.03f) << "the queued play starts where the last ended";
    // The slot is empty in the setup pose; the key at time 0 of "sleep" fills it.
    EXPECT_FALSE(f.Skeleton().FindSlot("zzz")->attachment == nullptr) << "sleep shows the zzz";

    state.ClearTrack(0);
    EXPECT_EQ(state.currentName(0), "");
}

TEST_F(SkeletonTest, AnimationPosesBonesAndSwitchesAttachments) {
    auto& f = figure();
    auto& state = f.AnimationState();
    state.SetAnimation(0, "idle", true);
    // Bones and slots belong to the figure and not to a play, so these pointers are used across
    // all the SetAnimation calls below.
    Bone* head = f.Skeleton().FindBone("head");
    Bone* hat = f.Skeleton().FindBone("accessory");
    Slot* eyes = f.Skeleton().FindSlot("eyes");

    struct Case {
        float time;
        float headRotation;
        float headX;
        const char* eyes;
    };
    // Rotation between keys is linear; the single translate key holds before and after it;
    // the stepped eyes switch at 0.8 and back at 0.9.
    for (auto c : {Case{0.0f, 0, 10, "eyes_open"}, Case{0.25f, 45, 10, "eyes_open"}, Case{0.5f, 90, 10, "eyes_open"},
                   Case{0.85f, 27, 10, "eyes_closed"}, Case{0.95f, 9, 10, "eyes_open"}}) {
        // Setting the track time does not pose the bones by itself; the zero-length advance
        // applies the pose without moving time on.
        state.GetCurrent(0)->SetTrackTime(c.time);
        f.advance(0);
        // The head turns from 0 to 90 by 0.5 s and back to 0 at 1 s. At 0.85 s, 0.35 of the 0.5 s
        // back have passed, so 90 x 0.3 = 27 degrees remain.
        EXPECT_NEAR(head->rotation, c.headRotation, 1e-3f) << c.time;
        EXPECT_NEAR(head->x, c.headX, 1e-4f) << c.time;
        ASSERT_TRUE(eyes->attachmentName) << c.time;
        EXPECT_EQ(*eyes->attachmentName, c.eyes) << c.time;
    }
    // At 0.5 the head is turned a quarter: the accessory bone 20 px along the head's x
    // ends up 20 px above the head's origin (body at 50, head 100 above it, moved 10 right).
    state.GetCurrent(0)->SetTrackTime(0.5f);
    f.advance(0);
    EXPECT_NEAR(hat->worldX, 10.0f, 1e-3f);
    EXPECT_NEAR(hat->worldY, 170.0f, 1e-3f);

    // A new animation starts from the setup attachments.
    state.SetAnimation(0, "sleep", true);
    // Half way between the scale keys 1 and 2, x is 1.5. The head has no keys in "sleep", so the
    // rotation of 90 left by "idle" must go.
    f.advance(0.5f);
    EXPECT_EQ(*eyes->attachmentName, "eyes_closed");
    EXPECT_NEAR(f.Skeleton().FindBone("body")->scaleX, 1.5f, 1e-4f) << "scale multiplies the setup scale";
    EXPECT_NEAR(head->rotation, 0.0f, 1e-4f) << "bones without timelines return to the setup pose";
    // "tickle" has no timelines at all, so whatever "sleep" changed must fall back to the setup
    // pose: open eyes and an empty "zzz" slot.
    state.SetAnimation(0, "tickle", false);
    f.advance(0);
    EXPECT_EQ(*eyes->attachmentName, "eyes_open");
    EXPECT_EQ(f.Skeleton().FindSlot("zzz")->attachment, nullptr);
}

TEST_F(SkeletonTest, SkinsDecideWhichAttachmentsShow) {
    auto& f = figure("no");
    EXPECT_EQ(f.Skeleton().skinName(), "no");
    // The accessory slot names "hat" in its setup, but the skin "no" has no entry for it, so
    // nothing is found to draw. The "zzz" slot starts empty in both skins.
    EXPECT_EQ(drawn(f), 2u) << "body and eyes; the accessory slot stays empty";
    Bounds2D without = f.localBounds();

    ASSERT_TRUE(f.Skeleton().SetSkin("yes"));
    EXPECT_EQ(drawn(f), 3u);
    Bounds2D with = f.localBounds();
    EXPECT_GT(with.max().y, without.max().y) << "the hat rises above the head";

    EXPECT_FALSE(f.Skeleton().SetSkin("purple"));
    EXPECT_TRUE(log->containsError("Skin not found: \"purple\""));
    EXPECT_EQ(f.Skeleton().skinName(), "yes") << "an unknown skin keeps the one worn";

    // Setup pose: body 200 x 100 centred 50 px up, so local units -1..1 by 0..1 at 100 px per unit;
    // eyes reach 160 px, the hat (40 px centred 40 above the accessory bone at 150) 210 px.
    EXPECT_NEAR(without.size.x, 2.0f, 1e-4f);
    EXPECT_NEAR(without.min().y, 0.0f, 1e-4f);
    // The head bone sits at 50 + 100 = 150 px. The eyes are centred 10 px above it and are 20 px
    // high, so their top is at 170 px, or 1.7 units.
    EXPECT_NEAR(without.max().y, 1.7f, 1e-4f);
    // The hat is centred at 150 + 40 = 190 px and is 40 px high, which puts its top at 210 px.
    EXPECT_NEAR(with.max().y, 2.1f, 1e-4f);

    // The box is fitted to the skin worn now, hat included. The figure stands on y = 0, so the
    // box's centre is half its height: 2.1 / 2 = 1.05.
    auto& box = f.fitBoxCollider();
    EXPECT_NEAR(box.size().y, 2.1f, 1e-4f);
    EXPECT_NEAR(box.offset().y, 1.05f, 1e-4f);
}

TEST_F(SkeletonTest, DrawsSlotsInOrderAtTheObjectsTransform) {
    auto& f = figure("yes");
    f.sceneObject().transform().setPosition({0, -1.56f, 0});
    f.sceneObject().transform().setLocalScale({0.69f, 0.69f, 1});
    f.sortingLayerName = "AlwaysOnTop";
    f.sortingOrder = 10;
    DrawList list;
    f.Draw(list);
    ASSERT_EQ(list.size(), 3u);
    const DrawItem& body = list.items()[0];
    EXPECT_EQ(body.kind, DrawItem::Kind::Mesh);
    // The sorting layer is given by name and reaches the draw key as a number; "AlwaysOnTop" is
    // layer 1.
    EXPECT_EQ(body.key.layer, 1);
    EXPECT_EQ(body.key.order, 10);
    ASSERT_EQ(body.vertices.size(), 4u);
    // The body's top left corner: (-100, 100) px -> (-1, 1) units -> scaled and moved.
    EXPECT_NEAR(body.vertices[0].position.x, -0.69f, 1e-4f);
    // Scale is applied before the move: 1 x 0.69 - 1.56 = -0.87.
    EXPECT_NEAR(body.vertices[0].position.y, -1.56f + 0.69f, 1e-4f);
    EXPECT_EQ(body.vertices[0].uv, (Vec2{0, 0}));
    // meshBounds includes the object's scale, unlike localBounds, which gives 2.0 for the same
    // width.
    EXPECT_NEAR(f.meshBounds().size.x, 2.0f * 0.69f, 1e-4f);
}

// The data is swapped from inside the figure's own events, so the swap happens while the animation
// state is still at work. The figure must come out valid, with the new data and nothing playing.
TEST_F(SkeletonTest, ACallbackMayReplaceTheFiguresData) {
    auto& f = figure();
    auto other = data();
    f.AnimationState().Complete += [&](TrackEntry&) { f.setSkeletonData(other); };
    f.AnimationState().End += [&](TrackEntry&) {};
    f.AnimationState().SetAnimation(0, "tickle", false);
    seconds(1.0);
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(f.skeletonData(), other);
    EXPECT_EQ(f.AnimationState().currentName(0), "") << "a fresh figure plays nothing yet";
    auto& started = f.AnimationState();
    // Does the same from Start, with newly parsed data at each call; the frames that follow show
    // that the figure can go on updating.
    started.Start += [&](TrackEntry&) { f.setSkeletonData(data()); };
    started.SetAnimation(0, "idle", true);
    frames(2);
    EXPECT_TRUE(f.valid());
}

// A refused request returns null and leaves the current play on its track. A negative track number
// is refused in the same way.
TEST_F(SkeletonTest, UnknownAnimationIsAnErrorAndChangesNothing) {
    auto& f = figure();
    f.AnimationState().SetAnimation(0, "idle", true);
    EXPECT_EQ(f.AnimationState().SetAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(f.AnimationState().AddAnimation(0, "dance", true), nullptr);
    EXPECT_TRUE(log->containsError("Animation not found: \"dance\""));
    EXPECT_EQ(f.AnimationState().currentName(0), "idle");
    EXPECT_EQ(f.AnimationState().SetAnimation(-1, "idle", true), nullptr);
}

TEST_F(SkeletonTest, DamagedDataIsRefusedWithTheFaultNamed) {
    struct Case {
        std::string text;
        const char* fault;
    };
    const std::string ok = kTestSkeleton;
    // Changes the first match alone, so each case damages a single place. The check on the
    // position guards against a case whose text no longer occurs in kTestSkeleton.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = ok;
        auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    // Each fault is a part of the message to look for, not the whole of it. In the "not sorted"
    // case, for example, the second eyes key moves from 0.9 to 0.1 and so comes after the key at
    // 0.8.
    const std::vector<Case> cases = {
        {"", "not valid JSON"},
        {"{\"skeleton\": {}", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {replaced("\"animations\"", "\"animationz\""), "has no \"animations\""},
        {replaced("\"parent\": \"body\", \"y\": 100", "\"parent\": \"neck\", \"y\": 100"), "parent \"neck\""},
        {replaced("\"bone\": \"head\", \"attachment\": \"eyes_open\"", "\"bone\": \"face\""), "no bone \"face\""},
        {replaced("\"duration\": 1.0", "\"duration\": 0"), "duration"},
        {replaced("{ \"time\": 0.5, \"value\": 90 }", "{ \"time\": 0.5, \"value\": \"ninety\" }"), "not a number"},
        {replaced("{ \"time\": 0.9, \"name\": \"eyes_open\" }", "{ \"time\": 0.1, \"name\": \"eyes_open\" }"),
         "not sorted"},
        {replaced("\"width\": 40", "\"wide\": 40"), "has no \"width\""},
        {replaced("\"pixelsPerUnit\": 100", "\"pixelsPerUnit\": -1"), "pixelsPerUnit"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(SkeletonData::parse(c.text, error), nullptr) << c.fault;
        EXPECT_NE(error.find(c.fault), std::string::npos) << "expected '" << c.fault << "' in: " << error;
    }
}

TEST_F(SkeletonTest, LoadsAsynchronouslyThroughTheAssetLoader) {
    writeAsset("Rigging_Animations/Cats/Cats_AssetBundle/測試貓/測試貓_SkeletonData.asset", kTestSkeleton);
    writeAsset("Broken_SkeletonData.asset", "{ \"skeleton\": ");

    std::vector<SkeletonDataLoadResult> results;
    loadSkeletonDataAsync("Rigging_Animations/Cats/Cats_AssetBundle/測試貓/測試貓_SkeletonData.asset",
                          [&](SkeletonDataLoadResult r) { results.push_back(std::move(r)); });
    loadSkeletonDataAsync("Broken_SkeletonData.asset", [&](SkeletonDataLoadResult r) { results.push_back(std::move(r)); });
    loadSkeletonDataAsync("Missing_SkeletonData.asset", [&](SkeletonDataLoadResult r) { results.push_back(std::move(r)); });
    // The callback must not run inside the call that starts the load, so callers can finish their
    // own setup first.
    EXPECT_TRUE(results.empty()) << "results arrive on a later frame";
    ASSERT_TRUE(stepUntil([&] { return results.size() == 3; }, 10));

    // Results are read by position, so this relies on the answers arriving in the order of the
    // requests.
    ASSERT_TRUE(results[0].success) << results[0].error;
    // The name comes from the data's "skeleton" section. The absent pictures are logged but do not
    // make the load fail.
    EXPECT_EQ(results[0].data->name, "測試貓");
    EXPECT_TRUE(log->containsError("is missing the picture 'parts/body.png'")) << "pictures are not in the test assets";
    EXPECT_FALSE(results[1].success);
    EXPECT_TRUE(log->containsError("Broken_SkeletonData.asset' is damaged"));
    EXPECT_FALSE(results[2].success);
    EXPECT_TRUE(log->containsError("Missing_SkeletonData.asset"));

    // A figure without pictures still animates; it simply draws nothing.
    auto& object = engine->createObject("Cat Renderer");
    auto& f = SkeletonAnimation::AddToSceneObject(object, results[0].data, "yes");
    f.AnimationState().SetAnimation(0, "idle", true);
    frames(5);
    EXPECT_EQ(drawn(f), 0u);
}

TEST_F(SkeletonTest, StartsWithTheConfiguredAnimationAndCopiesAsItLooks) {
    auto& object = engine->createObject("Stone");
    // The object stays inactive until the animation and skin are chosen, so the component starts
    // with both already set.
    object.SetActive(false);
    auto& f = object.addComponent<SkeletonAnimation>(data());
    f.AnimationName = "idle";
    f.initialSkinName = "yes";
    object.SetActive(true);
    frames(1);
    EXPECT_EQ(f.AnimationState().currentName(0), "idle");
    EXPECT_EQ(f.Skeleton().skinName(), "yes");

    auto& copy = engine->instantiate(object);
    frames(1);
    auto* c = copy.getComponent<SkeletonAnimation>();
    ASSERT_NE(c, nullptr);
    // The copy has a skeleton of its own, so posing one figure does not move the other, yet it
    // wears the same skin and plays the same animation.
    EXPECT_NE(&c->Skeleton(), &f.Skeleton());
    EXPECT_EQ(c->Skeleton().skinName(), "yes");
    EXPECT_EQ(c->AnimationState().currentName(0), "idle");

    auto& empty = engine->createObject("Empty").addComponent<SkeletonAnimation>();
    EXPECT_FALSE(empty.valid());
    frames(2);  // no data: nothing to do, no crash
    EXPECT_TRUE(log->containsError("has no skeleton data"));
}

}  // namespace
