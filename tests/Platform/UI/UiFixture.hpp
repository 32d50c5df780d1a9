#pragma once

#include "Platform/Input/InputSystem.hpp"
#include "Platform/Render/GraphicsDevice.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Platform/Render/RenderSystem.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/CanvasGroup.hpp"
#include "Platform/UI/EventSystem.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Support/EngineFixture.hpp"

namespace Vellum::Testing {

// An engine drawing every frame offscreen on a 540 x 960 screen, with one canvas.
class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Platform::PresentationOptions screen;
        screen.display = Platform::PresentationOptions::Display::Offscreen;
        std::string error;
        presentation = Platform::installPresentation(*engine, screen, error);
        ASSERT_NE(presentation.render, nullptr) << error;
        canvasObject = &engine->createObject("Canvas");
        canvas = &canvasObject->addComponent<Platform::Canvas>();
    }

    // A UI element centred at `position` (canvas units from the screen's centre).
    Platform::SceneObject& element(const std::string& name, Platform::Vec2 position, Platform::Vec2 size,
                                   Platform::SceneObject* parent = nullptr) {
        auto& o = engine->createObject(name, parent ? parent : canvasObject);
        auto& rt = o.addComponent<Platform::RectTransform>();
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return o;
    }

    Platform::Vec2 centreOf(const Platform::SceneObject& o) { return Platform::uiFrame(o).rect.center(); }

    // Presses and releases the first touch at a screen point, a frame each.
    void tapAt(Platform::Vec2 p) {
        presentation.input->injectTouch({0, p, {0, 0}, Platform::TouchPhase::Began});
        frames();
        presentation.input->injectTouch({0, p, {0, 0}, Platform::TouchPhase::Ended});
        frames();
    }

    Platform::Presentation presentation;
    Platform::SceneObject* canvasObject = nullptr;
    Platform::Canvas* canvas = nullptr;
};

}  // namespace Vellum::Testing
