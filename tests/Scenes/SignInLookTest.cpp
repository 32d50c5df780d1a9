/*
 * Draws the sign-in screens offscreen and measures, from the rendered pixels, how clearly button
 * captions stand out. The fixture starts the game with a presentation whose pixels can be read
 * back. captionContrast() compares the caption's colours with the button behind it, and
 * pressedCaptionContrast() does the same while a touch holds the button down. The test walks
 * through sign-in, terms and name entry in that order, because each panel appears after the step
 * before it, and ends with the connection prompt.
 */
#include "Account/GameEconomy.hpp"
#include "Framework/ConnectionPrompt.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Platform/Render/GraphicsDevice.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/InputField.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/GameScenes.hpp"
#include "Scenes/SignInScreen.hpp"
#include "Support/EngineFixture.hpp"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

// Turns one 8-bit sRGB channel into linear light; `shift` picks the byte. Dark values use the
// straight part of the curve: 10 is 0.039 and gives about 0.003. Brighter ones use the power part:
// 128 is 0.502 and gives about 0.216.
double channel(std::uint32_t pixel, int shift) {
    const double c = ((pixel >> shift) & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance of an RGBA pixel (red in the top byte).
double luminance(std::uint32_t pixel) {
    // The weights add up to 1, so black gives 0 and white gives 1. The lowest byte, alpha, is not
    // read.
    return 0.2126 * channel(pixel, 24) + 0.7152 * channel(pixel, 16) + 0.0722 * channel(pixel, 8);
}

// The sign-in screen drawn offscreen, as the player sees it.
class SignInLookTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        // The base setup has to come first: the engine and the data directory used below come from
        // it.
        EngineFixture::SetUp();
        auto& hub = engine->provide(std::make_shared<ServiceHub>(dataDir->path(), engine->mainThread(), GameServiceSettings()));
        // The barrier waits for the service backend, so that its replies do not depend on how fast
        // the test steps. It holds a reference to the hub, which therefore has to outlive it.
        engine->setFrameBarrier([&hub] { hub.waitForBackend(); });
        PresentationOptions screen;
        screen.display = PresentationOptions::Display::Offscreen;
        std::string error;
        // The presentation is in place before the game is installed and the first scene is loaded.
        // If it fails, the fatal assertion here keeps the test body from running.
        presentation = installPresentation(*engine, screen, error);
        ASSERT_NE(presentation.render, nullptr) << error;
        Scenes::installGame(*engine);
        ASSERT_TRUE(engine->scenes().loadScene("Startup"));
    }

    // How a button's caption stands out from the button behind it: the commonest colour in
    // the caption's box is the button, the one furthest from it in luminance is the ink.
    double captionContrast(const char* buttonName) {
        SceneObject* button = engine->find(buttonName);
        EXPECT_NE(button, nullptr) << buttonName;
        // A missing button, label or picture returns 0, which is also below the required ratio.
        // The checks use EXPECT because ASSERT cannot return from a function that yields a value.
        if (!button) return 0;
        SceneObject* label = button->findChild("Label");
        EXPECT_NE(label, nullptr) << buttonName;
        if (!label) return 0;
        // Only where the caption's picture lies (centred in its box), so the button's outline is left out.
        const RectF box = uiFrame(*label).rect;
        const auto& picture = label->getComponent<Text>()->renderedTexture();
        EXPECT_NE(picture, nullptr) << buttonName;
        if (!picture) return 0;
        const float w = static_cast<float>(picture->width());
        const float h = static_cast<float>(picture->height());
        // Centres the picture in its box: a box at x 100 that is 200 wide, with a picture 120
        // wide, gives x = 100 + 80 / 2 = 140.
        const RectF r{box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
        std::map<std::uint32_t, int> counts;
        // Starting one pixel in and stopping one short on every side keeps rounding from pulling
        // in pixels beyond the picture.
        for (int y = static_cast<int>(r.y) + 1; y < static_cast<int>(r.y + r.h) - 1; ++y) {
            for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.x + r.w) - 1; ++x) {
                // Subtracting from 960 turns the upward y of the interface into a pixel row, so y
                // 100 reads row 860. Setting the alpha byte makes colours that differ only in
                // alpha count as one.
                ++counts[presentation.device->pixel(x, 960 - y) | 0xFF];
            }
        }
        std::uint32_t background = 0;
        int most = 0;
        for (const auto& [pixel, count] : counts) {
            // On a tie the lower pixel value is kept, as the map runs in ascending order.
            if (count > most) {
                most = count;
                background = pixel;
            }
        }
        const double lb = luminance(background);
        // A ratio of 1 means no contrast, and it stays the result when no pixel was counted.
        double best = 1;
        for (const auto& [pixel, count] : counts) {
            const double l = luminance(pixel);
            // The lighter value always goes on top, so dark on light and light on dark are
            // measured alike. White on black gives 1.05 / 0.05 = 21; white on a button of
            // luminance 0.18 gives 1.05 / 0.23, about 4.57, just over the limit.
            const double ratio = (std::max(l, lb) + 0.05) / (std::min(l, lb) + 0.05);
            if (count >= 3) best = std::max(best, ratio);  // a few pixels at least: a stroke, not a speck
        }
        return best;
    }

    // The button's look while the finger is held on it.
    double pressedCaptionContrast(const char* buttonName) {
        SceneObject* button = engine->find(buttonName);
        if (!button) return 0;
        const Vec2 centre = uiFrame(*button).rect.center();
        presentation.input->injectTouch({0, centre, {0, 0}, TouchPhase::Began});
        // The touch is merely queued by the call above; frames have to pass before the button
        // changes its look and can be measured.
        frames();
        EXPECT_TRUE(button->getComponent<Button>()->IsPressed()) << buttonName;
        const double ratio = captionContrast(buttonName);
        // The touch finishes as Cancelled, not Ended, so that letting go is not a completed tap.
        // The frames after it bring back the normal look before anything else is measured.
        presentation.input->injectTouch({0, centre, {0, 0}, TouchPhase::Cancelled});
        frames();
        return ratio;
    }

    Presentation presentation;
};

TEST_F(SignInLookTest, ButtonCaptionsReadAtLeast4point5To1NormalPressedAndDisabled) {
    ASSERT_TRUE(stepUntil([&] { return engine->find(Scenes::kAnonymousSignInButton) != nullptr; }, 600));
    frames(30);  // the pictures are in
    for (const char* name :
         {Scenes::kAnonymousSignInButton, Scenes::kGamesPlatformSignInButton, Scenes::kSocialSignInButton}) {
        EXPECT_GE(captionContrast(name), 4.5) << name;
        EXPECT_GE(pressedCaptionContrast(name), 4.5) << name << " pressed";
    }

    // The click is invoked directly, which opens the terms without depending on touch handling.
    engine->find(Scenes::kAnonymousSignInButton)->getComponent<Button>()->onClick.Invoke();
    ASSERT_TRUE(stepUntil([&] { return engine->find(Scenes::kTOSPanel) != nullptr; }, 600));
    frames(30);
    // A single-player game's terms speak of no other players.
    const std::string terms = engine->find("TermsText")->getComponent<Text>()->text;
    EXPECT_EQ(terms.find("其他玩家"), std::string::npos) << terms;
    EXPECT_EQ(terms.find("其他"), std::string::npos) << terms;
    EXPECT_GE(captionContrast(Scenes::kAcceptToSButton), 4.5);
    EXPECT_GE(pressedCaptionContrast(Scenes::kAcceptToSButton), 4.5);

    engine->find(Scenes::kAcceptToSButton)->getComponent<Button>()->onClick.Invoke();
    ASSERT_TRUE(stepUntil([&] { return engine->find(Scenes::kChooseNamePanel) != nullptr; }, 600));
    frames(30);
    // The button must be measured as disabled before a name is entered, because the text set below
    // is what changes its state.
    EXPECT_FALSE(engine->find(Scenes::kConfirmNameButton)->getComponent<Button>()->IsInteractable());
    EXPECT_GE(captionContrast(Scenes::kConfirmNameButton), 4.5) << "disabled";
    engine->find(Scenes::kNameInputField)->getComponent<InputField>()->setText("小貓咪");
    // The button and its picture need frames to take up the new text before the second
    // measurement.
    frames(2);
    EXPECT_GE(captionContrast(Scenes::kConfirmNameButton), 4.5) << "enabled";

    // The result is kept in a local so that it lives until the prompt's button has been measured.
    auto retry = ConnectionPrompt::Show(*engine);
    frames(30);
    EXPECT_GE(captionContrast(ConnectionPrompt::kRetryButtonName), 4.5);
}

}  // namespace
