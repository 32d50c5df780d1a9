#include "Scenes/DemoScene.hpp"
#include "Framework/LocalizedText.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Input/Camera.hpp"
#include "Platform/Log.hpp"
#include "Platform/Sprites/SpriteRenderer.hpp"
#include "Platform/Skeleton/SkeletonAnimation.hpp"
#include "Platform/Skeleton/SkeletonDataLoader.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/CanvasGroup.hpp"
#include "Platform/UI/EventHandlers.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/InputField.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace Vellum::Scenes {

using namespace Vellum::Platform;

namespace {

// A round paw-coloured blob, drawn in code so the demo needs no picture files.
std::shared_ptr<Texture> blobTexture(std::uint32_t rgb) {
    const int n = 64;
    std::vector<std::uint32_t> px(n * n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.5f;
            float d = std::sqrt(dx * dx + dy * dy);
            std::uint32_t a = d < 0.45f ? 255 : d < 0.5f ? static_cast<std::uint32_t>((0.5f - d) / 0.05f * 255) : 0;
            px[y * n + x] = (rgb << 8) | a;
        }
    }
    return Texture::fromPixels(n, n, px, "blob");
}

// Bobs its object up and down about where it started.
class DemoBob : public Component {
public:
    float phase = 0;

protected:
    void Start() override { home_ = transform().position(); }
    void Update() override {
        float t = static_cast<float>(engine().time().time()) + phase;
        transform().setPosition({home_.x, home_.y + 0.1f * std::sin(t * 2), home_.z});
    }

private:
    Vec3 home_;
};

// A card that follows the finger and lets drops through while it moves.
class DemoDragCard : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override {
        if (auto* g = getComponent<CanvasGroup>()) {
            g->alpha = 0.7f;
            g->blocksRaycasts = false;
        }
    }
    void OnDrag(PointerEventData& e) override {
        auto* rt = getComponent<RectTransform>();
        auto* canvas = Canvas::of(sceneObject());
        if (rt && canvas) rt->anchoredPosition = rt->anchoredPosition + e.delta / canvas->scaleFactor;
    }
    void OnEndDrag(PointerEventData&) override {
        if (auto* g = getComponent<CanvasGroup>()) {
            g->alpha = 1;
            g->blocksRaycasts = true;
        }
        Log::info("Demo card dropped");
    }
};

// The gauge fills and empties in turn.
class DemoGauge : public Component {
protected:
    void Update() override {
        if (auto* image = getComponent<Image>()) {
            image->fillAmount = 0.5f + 0.5f * std::sin(static_cast<float>(engine().time().time()));
        }
    }
};

SceneObject& uiObject(Engine& engine, const char* name, SceneObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    SceneObject& o = engine.createObject(name, &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

Text& label(Engine& engine, const char* name, SceneObject& parent, Vec2 position, Vec2 size, Vellum::LocalText text,
            int fontSize) {
    SceneObject& o = uiObject(engine, name, parent, {0.5f, 0.5f}, position, size);
    auto& t = o.addComponent<Text>();
    Vellum::SetText(t, std::move(text));
    t.fontSize = fontSize;
    return t;
}

constexpr const char* kDemoFigure = "Rigging_Animations/Cats/Cats_AssetBundle/團子/團子_SkeletonData.asset";
constexpr const char* kDemoPortrait = "Assets/Resources_moved/頭貼/伊拉.png";

void build(Engine& engine) {
    SceneObject& cameraObject = engine.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.addComponent<Camera>().orthographicSize = 5;

    auto pawSprite = Sprite::whole(blobTexture(0xE8A05C), "paw", 64);
    for (int i = 0; i < 5; ++i) {
        SceneObject& s = engine.createObject("Demo Sprite " + std::to_string(i));
        s.transform().setPosition({-2.0f + i, -4.2f, 0});
        s.addComponent<SpriteRenderer>(pawSprite);
        s.addComponent<DemoBob>().phase = static_cast<float>(i);
    }

    // A cat figure from the game's skeleton data, idling.
    auto figure = loadSkeletonData(kDemoFigure);
    if (figure.success) {
        SceneObject& cat = engine.createObject("DemoCat");
        cat.transform().setPosition({0, -3.95f, 0});
        cat.transform().setLocalScale({0.3f, 0.3f, 1});
        auto& animation = SkeletonAnimation::AddToSceneObject(cat, figure.data, "yes");
        animation.AnimationName = "idle";
        animation.loop = true;
        animation.sortingOrder = 1;
    } else {
        Log::error("Demo: no cat figure: " + figure.error);
    }

    SceneObject& canvasObject = engine.createObject("Demo Canvas");
    auto& canvas = canvasObject.addComponent<Canvas>();
    canvas.referenceResolution = {540, 960};  // the layout follows the screen's size
    SceneObject& root = canvasObject;

    label(engine, "DemoTitle", root, {0, 380}, {500, 60}, Vellum::Key("Demo.Title"), 40);
    label(engine, "DemoBody", root, {0, 280}, {460, 120},
          Vellum::Key("Demo.Explain"), 24);

    SceneObject& gauge = uiObject(engine, "DemoGauge", root, {0.5f, 0.5f}, {-140, 120}, {140, 140});
    auto& ring = gauge.addComponent<Image>();
    ring.sprite = Sprite::whole(blobTexture(0x5C9EE8), "gauge");
    ring.type = Image::Type::Filled;
    ring.fillMethod = Image::FillMethod::Radial360;
    gauge.addComponent<DemoGauge>();

    SceneObject& bar = uiObject(engine, "DemoBar", root, {0.5f, 0.5f}, {90, 120}, {200, 30});
    bar.addComponent<Image>().color = {0.85f, 0.8f, 0.75f, 1};
    SceneObject& fill = uiObject(engine, "DemoBarFill", bar, {0, 0.5f}, {0, 0}, {200, 30});
    fill.getComponent<RectTransform>()->pivot = {0, 0.5f};
    auto& fillImage = fill.addComponent<Image>();
    fillImage.color = {0.4f, 0.75f, 0.45f, 1};
    fillImage.type = Image::Type::Filled;
    fillImage.fillAmount = 0.6f;

    SceneObject& button = uiObject(engine, "DemoButton", root, {0.5f, 0.5f}, {0, -40}, {260, 80});
    button.addComponent<Image>().color = {0.93f, 0.55f, 0.35f, 1};
    auto& buttonComponent = button.addComponent<Button>();
    label(engine, "DemoButtonLabel", button, {0, 0}, {260, 80}, Vellum::Key("CatCare.PetCat"), 32).color = {1, 1, 1, 1};
    Text& counter = label(engine, "DemoCounter", root, {0, -120}, {400, 40}, Vellum::Key("Demo.Clicks", 0), 26);
    auto clicks = std::make_shared<int>(0);
    buttonComponent.onClick.AddListener([&counter, clicks] {
        ++*clicks;
        Vellum::SetText(counter, "Demo.Clicks", *clicks);
        Log::info("Demo button clicked " + std::to_string(*clicks));
    });

    SceneObject& field = uiObject(engine, "DemoNameField", root, {0.5f, 0.5f}, {0, -200}, {320, 56});
    field.addComponent<Image>().color = {1, 1, 1, 1};
    auto& input = field.addComponent<InputField>();
    Text& fieldText = label(engine, "DemoNameText", field, {0, 0}, {300, 56}, Vellum::LocalText(), 26);
    fieldText.alignment = TextAnchor::MiddleLeft;
    Text& placeholder = label(engine, "DemoNamePlaceholder", field, {0, 0}, {300, 56}, Vellum::Key("SignIn.NamePlaceholder"), 26);
    placeholder.alignment = TextAnchor::MiddleLeft;
    placeholder.color = {0.6f, 0.6f, 0.6f, 1};
    input.textComponent = &fieldText;
    input.placeholder = &placeholder;
    input.characterLimit = 12;
    input.onEndEdit.AddListener([](const std::string& name) { Log::info("Demo name: " + name); });

    SceneObject& basket = uiObject(engine, "DemoBasket", root, {0.5f, 0.5f}, {170, -290}, {140, 100});
    basket.addComponent<Image>().color = {0.55f, 0.4f, 0.3f, 1};
    SceneObject& card = uiObject(engine, "DemoCard", root, {0.5f, 0.5f}, {-170, -290}, {100, 100});
    auto& portrait = card.addComponent<Image>();
    portrait.spritePath = kDemoPortrait;
    portrait.preserveAspect = true;
    card.addComponent<CanvasGroup>();
    card.addComponent<DemoDragCard>();
}

}  // namespace

void registerDemoScene(Engine& engine) { engine.scenes().registerScene("Demo", build); }

}  // namespace Vellum::Scenes
