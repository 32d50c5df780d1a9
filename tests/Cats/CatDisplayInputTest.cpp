/*
 * These tests play scripted touches, one per frame, into a real input system and compare the exact
 * list of events that come out. A touch passes through the camera to the cat's collider and on to
 * the input component, whose posts PostLog gathers in order. How long each phase lasts decides
 * between a tickle, a rub and nothing, so the frame counts in the steps are the real test data.
 */
#include "Cats/CatDisplayInput.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Input/Camera.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Platform/Physics/Collider2D.hpp"
#include "Support/EngineFixture.hpp"

#include <string>
#include <vector>

using namespace Vellum;
using namespace Vellum::Platform;

namespace Vellum::Testing {
namespace {

// Every "Cat Event" and "Quest Event" in the order they were posted.
class PostLog {
public:
    // One handler serves both names, so the order between cat and quest events is kept too. The
    // callbacks hold this object's address, which is why the destructor must detach them.
    PostLog() {
        for (const char* name : kNames) NotificationCenter::AttachListener(name, EventCallback::Bind<&PostLog::on>(this));
    }
    ~PostLog() {
        for (const char* name : kNames) NotificationCenter::DetachListener(name, EventCallback::Bind<&PostLog::on>(this));
    }
    std::vector<std::string> posts;

private:
    static constexpr const char* kNames[] = {"Cat Event", "Quest Event"};
    // A payload without text is logged as "?", so it makes a comparison fail instead of going
    // unnoticed.
    void on(EventArgs& args) { posts.push_back(args.text() ? *args.text() : std::string("?")); }
};

struct Step {
    TouchPhase phase;
    int frames;
    bool onCat = true;
};

class CatDisplayInputTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        input = &engine->addSystem(std::make_unique<InputSystem>());
        // A size of 5 is half the view's height, so 960 pixels cover 10 units, or 96 pixels a
        // unit. The 2 by 2 box then spans 192 pixels each way around the centre, and the point at
        // 30, 60 lies well outside it.
        engine->createObject("Main Camera").addComponent<Camera>().orthographicSize = 5;
        SceneObject& cat = engine->createObject("Cat Renderer");
        box = &cat.addComponent<BoxCollider2D>();
        box->setSize({2, 2});
        freshInput();
    }
    // A new input component (each case starts from a waiting one).
    void freshInput() {
        // There is nothing to destroy on the call from SetUp. Later calls remove the old component
        // first, or two of them would answer the same touches.
        if (catInput) engine->destroy(catInput->sceneObject());
        catInput = &engine->createObject("CatInputManager").addComponent<CatDisplayInput>();
        catInput->colliderBox2D = box;
        frames(1);
    }
    // Plays touches at 60 frames per second: on the cat (the screen's centre) or beside it.
    void play(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            const Vec2 at = step.onCat ? Vec2{270, 480} : Vec2{30, 60};
            for (int i = 0; i < step.frames; ++i) {
                // The touch is injected again before every frame, so a step's frame count is also
                // its duration: 12 frames are 0.2 s.
                input->injectTouch({0, at, {0, 0}, step.phase});
                frames(1);
            }
        }
    }

    InputSystem* input = nullptr;
    BoxCollider2D* box = nullptr;
    CatDisplayInput* catInput = nullptr;
};

using P = TouchPhase;

// 0.33 s tells a tickle from a rub; a rub of 0.18 s puts the cat to sleep (20 frames is 0.33 s).
TEST_F(CatDisplayInputTest, TouchTimingsMakeTicklesAndRubs) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> posts;
    };
    // The limits are met from both sides. One frame of touch and 12 of movement are about 0.22 s,
    // still a tickle, while 1 and 21 are about 0.37 s, past the 0.33 s delay. From there, 4 moving
    // frames (0.07 s) fail the rub and 16 (0.27 s) complete it. A press that never moves posts
    // nothing, however long it lasts.
    const Case cases[] = {
        {"a quick tap", {{P::Began, 1}, {P::Ended, 1}}, {"Tickled", "Cat Tickled"}},
        {"a short stroke", {{P::Began, 1}, {P::Moved, 12}, {P::Ended, 1}}, {"Tickled", "Cat Tickled"}},
        {"a still press past the delay", {{P::Began, 1}, {P::Stationary, 22}, {P::Ended, 1}}, {}},
        {"a rub lifted early", {{P::Began, 1}, {P::Stationary, 21}, {P::Moved, 4}, {P::Ended, 1}},
         {"Petting", "Rubbing Failed"}},
        {"a rub held on", {{P::Began, 1}, {P::Stationary, 21}, {P::Moved, 16}, {P::Ended, 1}},
         {"Petting", "Rubbed", "Cat Sleeping"}},
        {"a cancelled touch", {{P::Began, 1}, {P::Cancelled, 1}}, {}},
        {"a lift beside the cat", {{P::Began, 1}, {P::Moved, 3, false}, {P::Ended, 1, false}}, {}},
    };
    for (const Case& c : cases) {
        freshInput();
        PostLog log;
        play(c.steps);
        // Half a second more, longer than either limit, so that a post arriving late would still
        // show up in the list.
        frames(30);
        EXPECT_EQ(log.posts, c.posts) << c.what;
    }
}

TEST_F(CatDisplayInputTest, TheRubCountsRealTimeWhateverTheGameTimeDoes) {
    PostLog log;
    // The first movement after the delay starts the petting, so the rub has begun but is far from
    // its 0.18 s when the game pauses.
    play({{P::Began, 1}, {P::Stationary, 21}, {P::Moved, 1}});
    ASSERT_EQ(log.posts, std::vector<std::string>{"Petting"});
    engine->time().setTimeScale(0);  // the game paused: no game time passes
    // Twelve more frames are 0.2 s of real time. A rub counted in game time would stand still here
    // and never post "Rubbed".
    play({{P::Moved, 12}});
    EXPECT_EQ(log.posts, (std::vector<std::string>{"Petting", "Rubbed", "Cat Sleeping"}));
    play({{P::Ended, 1}});
    EXPECT_EQ(log.posts.size(), 3u) << "a lift after the cat fell asleep posts nothing";
    engine->time().setTimeScale(1);
}

}  // namespace
}  // namespace Vellum::Testing
