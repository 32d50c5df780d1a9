/*
 * Checks what a player meets on the home screen, depending on the state held by the shared
 * AuthManager: the back story, the tutorial, or free use of the buttons. The fixture builds the
 * scene by hand, and gates() sets that state, adds a GamePlayManager and steps the frames in which
 * it acts. The tests then read which objects are active, which buttons are usable and whether the
 * music loops.
 */
#include "Account/AuthManager.hpp"
#include "Cats/CatDataManager.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Quests/GamePlayManager.hpp"
#include "Support/EngineFixture.hpp"

namespace Vellum::Testing {
namespace {

using namespace Platform;

// The home screen's buttons, a switched-off tutorial object, a back story and the music.
class GamePlayManagerTest : public EngineFixture {
protected:
    // The tutorial and the story start switched off, so finding one active later proves that the
    // manager turned it on. The button names double as the keys that usable() reports.
    void SetUp() override {
        EngineFixture::SetUp();
        auto& homeView = engine->createObject("HomeView");
        for (const char* name : {"CatMarketButton", "AdventureButton", "CollectionButton", "GachaButton"}) {
            auto& object = engine->createObject(name, &homeView);
            object.addComponent<RectTransform>();
            buttons[name] = &object.addComponent<Button>();
        }
        tutorialObject = &engine->createObject("TutorialStandIn");
        tutorialObject->SetActive(false);
        story = &engine->createObject("BackstoryPanel");
        story->SetActive(false);
        music = &engine->createObject("BGMController").addComponent<AudioSource>();
    }

    // The order matters: the player state is set before the manager exists, and its references are
    // filled in before the frames run, because it decides during those frames. Each call adds
    // another manager and leaves the scene objects as earlier calls left them.
    GamePlayManager& gates(bool firstTime, const std::string& phase, bool inTutorial = false) {
        auto& auth = AuthManager::Instance();
        auth.isFirstTimePlay = firstTime;
        auth.tutorialPhase = phase;
        auth.isInTutorial = inTutorial;
        auto& manager = engine->createObject("GamePlayManager").addComponent<GamePlayManager>();
        manager.tutorialManager = tutorialObject;
        manager.backstoryController = story;
        manager.BGMController = &music->sceneObject();
        frames(2);
        return manager;
    }
    // Names come out in alphabetical order because the map is sorted by key, so a list of several
    // expected names has to be sorted too.
    std::vector<std::string> usable() {
        std::vector<std::string> names;
        for (auto& [name, button] : buttons) {
            if (button->interactable) names.push_back(name);
        }
        return names;
    }

    std::map<std::string, Button*> buttons;
    SceneObject* tutorialObject = nullptr;
    SceneObject* story = nullptr;
    AudioSource* music = nullptr;
};

TEST_F(GamePlayManagerTest, ABrandNewPlayerSeesTheBackStoryAndSkippingItStartsTheTutorial) {
    auto& manager = gates(true, "");
    EXPECT_TRUE(story->activeSelf());
    // The music loops only once the story is over: false while the panel is open, true after
    // skipBackstory().
    EXPECT_FALSE(music->loop);
    EXPECT_FALSE(tutorialObject->activeSelf());
    manager.skipBackstory();
    EXPECT_FALSE(story->activeSelf());
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(tutorialObject->activeSelf());
}

TEST_F(GamePlayManagerTest, APlayerPartWayThroughGetsOnlyTheNextLessonsButton) {
    const struct {
        const char* phase;
        const char* button;
    } cases[] = {{"Phase 1_2", "CatMarketButton"}, {"Phase 2_3", "AdventureButton"}, {"Phase 3_4", "CollectionButton"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        // The buttons and the tutorial object outlive each pass, so they are put back first. After
        // "Phase 1_2" only CatMarketButton is usable, and a manager that merely switched buttons
        // off would then leave none for the next phase.
        for (auto& [name, button] : buttons) button->interactable = true;
        tutorialObject->SetActive(false);
        gates(true, c.phase);
        // The comparison is exact, so the other three buttons, GachaButton among them, must be
        // switched off.
        EXPECT_EQ(usable(), std::vector<std::string>{c.button});
        EXPECT_TRUE(tutorialObject->activeSelf());
        EXPECT_TRUE(music->loop);
        EXPECT_FALSE(story->activeSelf());
    }
}

TEST_F(GamePlayManagerTest, NoGatesForAFinishedPlayerOrOneAlreadyInTheTutorial) {
    // A finished player without a home cat is not walked through the tutorial again.
    gates(false, "Phase End");
    EXPECT_FALSE(tutorialObject->activeSelf());
    EXPECT_EQ(usable().size(), buttons.size());
    // The same input as for the brand new player except for the last flag, so that flag alone must
    // hold back the story and the tutorial.
    gates(true, "", /*inTutorial=*/true);
    EXPECT_FALSE(story->activeSelf());
    EXPECT_FALSE(tutorialObject->activeSelf());
    EXPECT_TRUE(music->loop);
}

}  // namespace
}  // namespace Vellum::Testing
