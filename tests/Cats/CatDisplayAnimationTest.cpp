/*
 * These tests drive the cat's animations and its display through a running engine and check what
 * each leaves behind. The animation tests build a skeleton, post "Cat Event" payloads and read the
 * current animation, first right after the post and again once time has passed. The display tests
 * call changeCat and wait for a new renderer, because the cat's name is set at once while the
 * skeleton may take more frames. Both groups step at least one frame after adding a component
 * before they use it.
 */
#include "Cats/CatAction/CatActions.hpp"
#include "Cats/CatDisplay.hpp"
#include "Cats/CatDisplayAnimation.hpp"
#include "Cats/CatDisplayInput.hpp"
#include "Cats/CatsFixture.hpp"
#include "Platform/Physics/Collider2D.hpp"
#include "Platform/Skeleton/AnimationState.hpp"
#include "Platform/Skeleton/SkeletonAnimation.hpp"
#include "Platform/Skeleton/SkeletonDataLoader.hpp"

using namespace Vellum;
using namespace Vellum::Platform;
using Vellum::CatAction::CatActions;

namespace Vellum::Testing {
namespace {

constexpr const char* kCat = "伊拉";

class CatDisplayAnimationTest : public EngineFixture {
protected:
    // The skeleton component goes on before CatDisplayAnimation, and one frame runs before the cat
    // is handed out. Callers rely on that frame: they expect "idle" straight away.
    CatDisplayAnimation& makeCat() {
        auto loaded = loadSkeletonData(CatDisplay::animationSetPath(kCat));
        EXPECT_TRUE(loaded.success) << loaded.error;
        SceneObject& object = engine->createObject("Cat Renderer");
        SkeletonAnimation::AddToSceneObject(object, loaded.data, "no");
        auto& animation = object.addComponent<CatDisplayAnimation>();
        frames(1);
        return animation;
    }
    static void post(const char* payload) { NotificationCenter::NotifyEvent(EventArgs("Cat Event", std::string(payload))); }
};

// What each "Cat Event" plays at once, and what follows when that animation has run out.
TEST_F(CatDisplayAnimationTest, ActionsChainAsTheCatWouldBehave) {
    struct Case {
        int startingAction;
        const char* event;
        const char* playsNow;
        const char* thenPlays;
        bool wakesUp;
    };
    // The first row reads: a sleeping cat that gets "Tickled" plays "tickle" at once, is back to
    // "idle" after four seconds, and posts one quest event, "Cat Wake Up". The other rows start
    // awake or being petted and must post none. "Bogus" stands for a payload that matches no
    // action and leaves "idle" running.
    const Case cases[] = {
        {CatActions::Sleep, "Tickled", "tickle", "idle", true},
        {CatActions::Idle, "Petting", "pet", "sleep", false},
        {CatActions::Idle, "Rubbing Failed", "pet_failed", "idle", false},
        {CatActions::Idle, "Giving Gift", "happy", "idle", false},
        {CatActions::Pet, "Rubbed", "sleep", "sleep", false},
        {CatActions::Idle, "Bogus", "idle", "idle", false},
    };
    for (const Case& c : cases) {
        auto& cat = makeCat();
        EXPECT_EQ(cat.currentAnimation(), "idle");
        cat.setToAnimation(c.startingAction);
        // Created after the starting action is set, so it counts what the event causes and not the
        // set-up. It goes out of scope with the case, so each count starts at zero.
        EventRecorder quests("Quest Event");
        post(c.event);
        EXPECT_EQ(cat.currentAnimation(), c.playsNow) << c.event;
        EXPECT_EQ(quests.count(), c.wakesUp ? 1u : 0u) << c.event;
        if (c.wakesUp) {
            EXPECT_EQ(std::get<std::string>(quests.payloads[0]), "Cat Wake Up");
        }
        seconds(4);  // longer than any one-shot action; sleep and idle keep looping
        EXPECT_EQ(cat.currentAnimation(), c.thenPlays) << c.event;
        // A cat left over from this case would still hear the next case's post and could add its
        // own quest event to that count.
        engine->destroy(cat.sceneObject());
        frames(1);
    }
}

TEST_F(CatDisplayAnimationTest, ATickleWhileTicklingIsNotRestartedButReachesEveryListener) {
    auto& cat = makeCat();
    EventRecorder events("Cat Event");
    post("Tickled");
    // Lets the track time move off zero; at zero, a restarted animation would show the same time
    // as one left alone.
    seconds(0.3);
    auto entry = cat.getComponent<SkeletonAnimation>()->AnimationState().GetCurrent(0);
    const float played = entry->TrackTime();
    post("Tickled");
    // The same entry with the same track time proves that nothing was replaced or rewound. No
    // frame runs between the two posts, so the time must match exactly.
    EXPECT_EQ(cat.getComponent<SkeletonAnimation>()->AnimationState().GetCurrent(0), entry);
    EXPECT_FLOAT_EQ(entry->TrackTime(), played);
    EXPECT_EQ(events.count(), 2u);
    // A payload that is not text changes nothing.
    NotificationCenter::NotifyEvent(EventArgs("Cat Event", std::int32_t{3}));
    EXPECT_EQ(cat.currentAnimation(), "tickle");
}

class CatDisplayTest : public CatsFixture {
protected:
    // Builds the display by hand: a tagged object with a renderer child and an input child. Both
    // references are filled in before any frame runs, so the display finds them set on its first
    // one.
    CatDisplay& makeDisplay() {
        SceneObject& object = engine->createObject("CatDisplay");
        object.setTag(CatDisplay::kTag);
        auto& display = object.addComponent<CatDisplay>();
        display.catRenderer = &engine->createObject(CatDisplay::kRendererName, &object);
        SceneObject& input = engine->createObject("CatInputManager", &object);
        input.addComponent<CatDisplayInput>();
        display.catInputManager = &input;
        return display;
    }
};

TEST_F(CatDisplayTest, AChangedCatGetsAFreshRendererWithItsSkinAndCollider) {
    readyCatalogues();
    auto& display = makeDisplay();
    frames(1);
    CatModel* cat = cats().getCatDatabaseByName(kCat);
    ASSERT_NE(cat, nullptr);
    // The weapon flag is set before the cat is shown because it decides the skin: with it on, the
    // new renderer must wear "yes".
    cat->isWeaponEquipped = true;
    cats().saveToInventory(cat);
    display.changeCat(kCat);
    EXPECT_EQ(display.currentCat, kCat);
    EXPECT_EQ(cats().CurrentCat, cat);
    // The new renderer is not promised on return from changeCat, so the test steps until it
    // carries a skeleton. The pointer is tested first because there may be no renderer in between.
    ASSERT_TRUE(stepUntil([&] { return display.CatRenderer() && display.CatRenderer()->getComponent<SkeletonAnimation>(); }));

    SceneObject& renderer = *display.CatRenderer();
    EXPECT_EQ(renderer.name(), "Cat Renderer");
    EXPECT_EQ(renderer.tag(), "Cat");
    EXPECT_EQ(renderer.layer(), 7);
    EXPECT_NEAR(renderer.transform().position().y, -1.56f, 1e-4);
    EXPECT_NEAR(renderer.transform().localScale().x, 0.69f, 1e-4);
    EXPECT_EQ(renderer.getComponent<SkeletonAnimation>()->Skeleton().skinName(), "yes");
    auto* collider = renderer.getComponent<BoxCollider2D>();
    ASSERT_NE(collider, nullptr);
    // The input component must point at the new renderer's box; touches are tested against that
    // box, and the old one belongs to the replaced renderer.
    EXPECT_EQ(display.catInputManager->getComponent<CatDisplayInput>()->colliderBox2D.get(), collider);
    EXPECT_EQ(display.animationManager.get(), renderer.getComponent<CatDisplayAnimation>());
}

TEST_F(CatDisplayTest, AnUnknownCatNameIsRefusedAndASecondDisplayGoesAway) {
    readyCatalogues();
    auto& display = makeDisplay();
    frames(1);
    // Kept to compare by address: a refused name must leave the very same renderer in place, not
    // an equal new one.
    SceneObject* before = display.CatRenderer();
    display.changeCat("沒有這隻貓");
    frames(3);
    EXPECT_TRUE(log->containsError("no cat named \"沒有這隻貓\""));
    EXPECT_EQ(display.CatRenderer(), before);
    EXPECT_TRUE(display.currentCat.empty());
    EXPECT_EQ(cats().CurrentCat, nullptr);

    // Held through a Ref because the second display is expected to be destroyed during the next
    // frame. The Ref then tests false, where a plain reference would dangle.
    Ref<CatDisplay> second(&makeDisplay());
    frames(1);
    EXPECT_FALSE(second) << "the second display stayed";
    EXPECT_EQ(&CatDisplay::Instance(), &display);
    EXPECT_TRUE(log->contains("Found objects count:2"));
}

}  // namespace
}  // namespace Vellum::Testing
