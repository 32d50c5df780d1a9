#include "Cats/CatDisplayInput.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Input/Camera.hpp"
#include "Platform/Physics/Collider2D.hpp"
#include "Platform/UI/UiFixture.hpp"

#include <string>
#include <vector>

using namespace Vellum;
using namespace Vellum::Platform;

namespace Vellum::Testing {
namespace {

// The cat under a panel: a touch that began on the panel is never a tickle or a rub, even when
// the panel is gone by the time the finger lifts (its own button closed it).
class CatInputUnderPanelsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine->createObject("Main Camera").addComponent<Camera>().orthographicSize = 5;
        SceneObject& cat = engine->createObject("Cat Renderer");
        auto& box = cat.addComponent<BoxCollider2D>();
        box.setSize({4, 4});
        engine->createObject("CatInputManager").addComponent<CatDisplayInput>().colliderBox2D = &box;
        NotificationCenter::AttachListener("Cat Event", EventCallback::Bind<&CatInputUnderPanelsTest::on>(this));

        // A shortfall panel over the cat: its "知道了" sits on the cat and closes the panel.
        panel = &element("CookieInsufficientPanel", {0, 0}, {540, 960});
        panel->addComponent<Image>();
        auto& close = element("CookieInsufficientCloseButton", {0, 0}, {200, 100}, panel);
        close.addComponent<Image>();
        close.addComponent<Button>().onClick.AddListener([this] { panel->SetActive(false); });
        frames();
    }
    void TearDown() override {
        NotificationCenter::DetachListener("Cat Event", EventCallback::Bind<&CatInputUnderPanelsTest::on>(this));
        UiFixture::TearDown();
    }
    void on(EventArgs& args) { posts.push_back(args.text() ? *args.text() : std::string("?")); }
    void touch(TouchPhase phase, int count = 1) {
        for (int i = 0; i < count; ++i) {
            presentation.input->injectTouch({0, kCat, {0, 0}, phase});
            frames();
        }
    }
    static constexpr Vec2 kCat{270, 480};
    SceneObject* panel = nullptr;
    std::vector<std::string> posts;
};

TEST_F(CatInputUnderPanelsTest, ATouchBegunOnAPanelNeverTicklesOrRubsTheCat) {
    // The close button's tap: the panel goes on release, the finger lifts over the bare cat.
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    frames(30);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(posts, std::vector<std::string>{});

    // Pressed on the panel, the panel closed by the game meanwhile, then a rub on the cat.
    panel->SetActive(true);
    frames();
    touch(TouchPhase::Began);
    panel->SetActive(false);
    touch(TouchPhase::Stationary, 22);
    touch(TouchPhase::Moved, 16);
    touch(TouchPhase::Ended);
    frames(30);
    EXPECT_EQ(posts, std::vector<std::string>{});

    // With no panel, the same tap tickles.
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_EQ(posts, std::vector<std::string>{"Tickled"});
}

}  // namespace
}  // namespace Vellum::Testing
