/*
 * Follows loot on the home screen from the tickle that drops it, through its fall and freeze, to
 * its collection by touch. SetUp provides the input, the camera, the field and a selected cat. The
 * tests then post cat events, step until the drops are frozen, inject touches at their screen
 * positions and count the "Collected Loot" events. The last test checks the aspect ratio rule
 * without an engine.
 */
#include "Cats/CatDropManager.hpp"
#include "Cats/CatsFixture.hpp"
#include "Cats/LittleThingDrop.hpp"
#include "Platform/Input/Camera.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Platform/Physics/Rigidbody2D.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/EventSystem.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/ModalPanel.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Scenes/HomeLoot.hpp"

#include <algorithm>
#include <vector>

using namespace Vellum;
using namespace Vellum::Platform;

namespace Vellum::Testing {
namespace {

// The home screen's floor, catcher and drop manager with cat 30 selected.
class HomeLootTest : public CatsFixture {
protected:
    // The base SetUp comes first because everything after it uses the engine. The catalogues must
    // be ready before cat 30 is looked up, and the cat is put in the inventory before it is
    // selected.
    void SetUp() override {
        CatsFixture::SetUp();
        input = &engine->addSystem(std::make_unique<InputSystem>());
        auto& camera = engine->createObject("Main Camera").addComponent<Camera>();
        camera.orthographicSize = 5;
        camera.sceneObject().setTag("MainCamera");
        engine->createObject(LittleThingDrop::kCookieIndicator).transform().setPosition({-1.5f, 4.2f, 0});
        Scenes::buildLootField(*engine);
        readyCatalogues();
        CatModel* cat = cats().getCatDatabaseByID(30);
        ASSERT_NE(cat, nullptr);
        cats().saveToInventory(cat);
        cats().updateSelectedCat(cat);
        frames(1);
    }

    // Searches afresh on each call. The pointers are good only while the drops exist, and a
    // collected drop is destroyed at the end of its flight, so don't keep them across a
    // collection.
    std::vector<LittleThingDrop*> drops() {
        std::vector<LittleThingDrop*> found;
        for (auto* object : engine->findObjectsWithTag("LittleThing")) {
            if (auto* drop = object->getComponent<LittleThingDrop>()) found.push_back(drop);
        }
        return found;
    }
    // The payload may hold text or a number, and the tests send both under the same event name.
    static void post(EventArgs::Payload payload) { NotificationCenter::NotifyEvent(EventArgs("Cat Event", payload)); }

    InputSystem* input = nullptr;
};

TEST_F(HomeLootTest, EachTickleDropsOneItemThatFreezesWithinItsWait) {
    // Five events but three drops: "Petting" and the number 7 must produce nothing, and the number
    // must not upset the handler.
    post(std::string("Tickled"));
    post(std::string("Petting"));
    post(std::string("Tickled"));
    post(std::int32_t{7});
    post(std::string("Tickled"));
    frames(2);
    auto spawned = drops();
    ASSERT_EQ(spawned.size(), 3u);
    EXPECT_TRUE(log->contains("Aspect Ratio:1.77778"));
    EXPECT_TRUE(log->contains("16:9"));

    // From the frame a drop enters the field to the frame it is frozen: at most the
    // longest wait of a 16:9 screen (0.2 s), give or take a frame.
    std::vector<int> entered(3, -1), frozen(3, -1);
    // Each list keeps the first frame at which its state was seen, with -1 for not yet. No touch
    // is injected, so the drops are not collected and the pointers in spawned stay usable
    // throughout.
    for (int frame = 0; frame < 240; ++frame) {
        for (std::size_t i = 0; i < spawned.size(); ++i) {
            if (entered[i] < 0 && spawned[i]->insideField()) entered[i] = frame;
            if (frozen[i] < 0 && spawned[i]->frozen()) frozen[i] = frame;
        }
        frames(1);
    }
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        ASSERT_GE(entered[i], 0) << "drop " << i << " never reached the floor";
        ASSERT_GE(frozen[i], 0) << "drop " << i << " never froze";
        // Both moments are seen only once per frame, so the measured gap can differ from the real
        // wait; the spare steps allow for that.
        EXPECT_LE((frozen[i] - entered[i]) * kStep, 0.2f + 2 * kStep) << "drop " << i;
        // The lower bound catches a drop that freezes as soon as it enters instead of waiting.
        EXPECT_GE((frozen[i] - entered[i]) * kStep, 0.12f - kStep) << "drop " << i;
        // A kinematic body is no longer pulled by gravity, so with no speed left the drop stays
        // where it froze.
        auto* body = spawned[i]->getComponent<Rigidbody2D>();
        EXPECT_TRUE(body->isKinematic());
        EXPECT_FLOAT_EQ(body->velocity().y, 0);
    }
}

// At 300 frames per second several frames pass between physics steps; a flying drop
// must still be collected only once.
TEST_F(HomeLootTest, AFrozenDropUnderTheFingerIsCollectedOnceAtAnyFrameRate) {
    EventRecorder collected("Collected Loot");
    EventRecorder quests("Quest Event");
    post(std::string("Tickled"));
    ASSERT_TRUE(stepUntil([&] { return drops().size() == 1 && drops()[0]->frozen(); }, 300));
    // Taken once, before the drop flies off: the finger stays at this spot and does not follow it.
    const Vec3 spot = Camera::main()->WorldToScreenPoint(drops()[0]->transform().position());
    constexpr float kFast = 1.0f / 300.0f;
    // 300 frames of 1/300 s make one second with the finger held down, which leaves the drop time
    // to finish its flight while the touch is still reported every frame.
    for (int frame = 0; frame < 300; ++frame) {
        input->injectTouch({0, spot.xy(), {0, 0}, frame == 0 ? TouchPhase::Began : TouchPhase::Stationary});
        engine->step(kFast);
    }
    EXPECT_EQ(collected.count(), 1u);
    // Asserted, not just expected, because the next line reads the first payload.
    ASSERT_EQ(quests.count(), 1u);
    EXPECT_EQ(std::get<std::string>(quests.payloads[0]), "Picked Loot");
    EXPECT_TRUE(drops().empty()) << "the drop is gone at the end of its flight";
}

// A window over the floor (the profile window) holds every touch: taps on it and a swipe
// across it leave the drops behind it where they lie; closed, the same swipe sweeps them up.
TEST_F(HomeLootTest, DropsBehindAnOpenWindowStayThroughTapsAndASwipe) {
    engine->addSystem(std::make_unique<EventSystem>(*engine));
    auto& canvas = engine->createObject("Canvas");
    canvas.addComponent<Canvas>();
    auto& window = engine->createObject("ProfileWindow", &canvas);
    // Stretched over the whole canvas, so every tap and swipe below lands on the window while it
    // is open.
    window.addComponent<RectTransform>().stretch();
    window.addComponent<Image>();
    window.addComponent<ModalPanel>();
    // Kept closed while the drops fall and freeze; the test opens it just before the first sweep.
    window.SetActive(false);
    EventRecorder collected("Collected Loot");
    for (int i = 0; i < 5; ++i) post(std::string("Tickled"));
    ASSERT_TRUE(stepUntil([&] {
        auto all = drops();
        // The size check is needed as well, since all_of is true for an empty list.
        return all.size() == 5 && std::all_of(all.begin(), all.end(), [](auto* d) { return d->frozen(); });
    }, 600));

    auto sweep = [&] {
        std::vector<Vec2> spots;  // a tap on each drop (a collected one flies off and goes)
        // The positions are copied out before any tap, because a tap can lead to a drop being
        // destroyed and its pointer must not be used after that.
        for (auto* drop : drops()) spots.push_back(Camera::main()->WorldToScreenPoint(drop->transform().position()).xy());
        for (const Vec2 at : spots) {
            input->injectTouch({0, at, {0, 0}, TouchPhase::Began});
            frames(1);
            // The finger rests for ten frames between Began and Ended, so each tap lasts twelve
            // frames in all.
            for (int i = 0; i < 10; ++i) {
                input->injectTouch({0, at, {0, 0}, TouchPhase::Stationary});
                frames(1);
            }
            input->injectTouch({0, at, {0, 0}, TouchPhase::Ended});
            frames(1);
        }
        // Eleven rows, from 100 to 400 in steps of 30, each crossed from 0 to 540.
        for (float y = 100; y <= 400; y += 30) {  // and a swipe along the floor, row by row
            input->injectTouch({0, {0, y}, {0, 0}, TouchPhase::Began});
            frames(1);
            for (float x = 0; x <= 540; x += 20) {
                // The delta of 20 matches the step in x, so position and movement agree.
                input->injectTouch({0, {x, y}, {20, 0}, TouchPhase::Moved});
                frames(1);
            }
            input->injectTouch({0, {540, y}, {0, 0}, TouchPhase::Ended});
            frames(1);
        }
        // Gives collected drops time to finish their flight before anything is counted.
        frames(30);
    };
    // The same sweep runs twice over the same five drops. The second run collects all of them,
    // which shows that the first was held back by the window and did not simply miss.
    window.SetActive(true);
    sweep();
    EXPECT_EQ(collected.count(), 0u);
    EXPECT_EQ(drops().size(), 5u);

    window.SetActive(false);
    sweep();
    EXPECT_EQ(collected.count(), 5u);
}

TEST_F(HomeLootTest, APictureArrivingAfterTheHomeScreenWentIsDropped) {
    post(std::string("Tickled"));
    // No frame is stepped between the tickle and this, so the manager goes while the drop's
    // picture can still be on its way.
    engine->destroy(*engine->find("CatDropManager"));
    frames(3);
    EXPECT_TRUE(drops().empty());
    EXPECT_FALSE(log->containsError(""));
}

TEST(LittleThingDropAspect, TallScreensWaitLonger) {
    struct Case {
        int width, height;
        bool small;
        const char* line;
    };
    // 2340 / 1080 is about 2.17, which is 19.5:9, and 1920 / 1080 is about 1.78, which is 16:9.
    // 2048 / 1536 is about 1.33: it counts as small but logs neither line, hence the null.
    const Case cases[] = {{1080, 2340, false, "19.5:9"}, {1080, 1920, true, "16:9"}, {1536, 2048, true, nullptr}};
    for (const Case& c : cases) {
        // A new capture for each case, so a line logged by an earlier one cannot satisfy the
        // checks.
        Platform::LogCapture log;
        EXPECT_EQ(LittleThingDrop::CalcAspect(c.width, c.height), c.small) << c.width << "x" << c.height;
        // The null test must come first, because a std::string cannot be built from a null
        // pointer.
        EXPECT_EQ(log.contains("19.5:9"), c.line && std::string(c.line) == "19.5:9");
        EXPECT_EQ(log.contains("16:9"), c.line && std::string(c.line) == "16:9");
    }
}

}  // namespace
}  // namespace Vellum::Testing
