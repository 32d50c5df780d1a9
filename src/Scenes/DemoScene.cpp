#include "Scenes/DemoScene.hpp"
#include "Framework/Localization.hpp"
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
#include "Platform/UI/Layout.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/Widgets.hpp"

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
            // Half a pixel is added so distances are taken from pixel centres: x = 0 gives dx of
            // about -0.492 and x = 63 gives +0.492, which keeps the blob symmetric.
            float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.5f;
            float d = std::sqrt(dx * dx + dy * dy);
            // Opaque up to 0.45, then a rim that fades out at 0.5 to smooth the edge: d = 0.475
            // gives 0.025 / 0.05 * 255, about 127. The corners, with d near 0.7, stay fully
            // transparent.
            std::uint32_t a = d < 0.45f ? 255 : d < 0.5f ? static_cast<std::uint32_t>((0.5f - d) / 0.05f * 255) : 0;
            // The colour moves up one byte to leave the lowest one for alpha: 0xE8A05C with a =
            // 255 becomes 0xE8A05CFF. A colour wider than 24 bits would lose its top byte here.
            px[y * n + x] = (rgb << 8) | a;
        }
    }
    return Texture::fromPixels(n, n, px, "blob");
}

// Bobs its object up and down about where it started.
class DemoBob : public Component {
public:
    // Seconds added to the clock so that several objects can bob out of step. Update reads it
    // afresh, so it may be set after the component is added.
    float phase = 0;

protected:
    void Start() override { home_ = transform().position(); }
    void Update() override {
        float t = static_cast<float>(engine().time().time()) + phase;
        // Computed from home_ and not from the current position, so no drift builds up; in return,
        // any other move of the object is overwritten. Doubling the time makes one swing last
        // about 3.14 seconds.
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
            // While it is dragged the card lies under the pointer and would hide a drop target
            // beneath it from the raycast. OnEndDrag must undo this, or the card could not be
            // grabbed again.
            g->blocksRaycasts = false;
        }
    }
    void OnDrag(PointerEventData& e) override {
        auto* rt = getComponent<RectTransform>();
        auto* canvas = Canvas::of(sceneObject());
        // The pointer's delta is in screen pixels, anchoredPosition in canvas units: at a
        // scaleFactor of 2, a drag of 30 pixels moves the card by 15. Without the division it
        // would run ahead of the finger.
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
            // Maps the sine's -1 to 1 onto 0 to 1: half full at time 0, full near 1.57 seconds,
            // empty near 4.71, and round again after about 6.28.
            image->fillAmount = 0.5f + 0.5f * std::sin(static_cast<float>(engine().time().time()));
        }
    }
};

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

    // Its texts are keyed, as the game's are; the demo starts without the sign-in screen that
    // otherwise brings the table in.
    if (!LocalizeManager::Registered()) engine.createObject("LocalizeManager").addComponent<LocalizeManager>();
    LoadLocalizationTable();

    SceneObject& canvasObject = engine.createObject("Demo Canvas");
    auto& canvas = canvasObject.addComponent<Canvas>();
    canvas.referenceResolution = {540, 960};  // the layout follows the screen's size
    SceneObject& root = canvasObject;

    // The toolkit's parts one under another: what they say, a gauge beside a bar, a button
    // with its count, a text field.
    SceneObject& column = Widgets::column(root, "DemoColumn", 18, {30, 30, 70, 40});
    Text& title = Widgets::lineLabel(column, "DemoTitle", Vellum::Key("Demo.Title"), Widgets::TextStyle::Title);
    title.fontSize = 40;
    title.raycastTarget = true;  // something to hold
    Text& body = Widgets::label(column, "DemoBody", Vellum::Key("Demo.Explain"));
    Widgets::preferSize(body.sceneObject(), {460, 0});

    SceneObject& meters = Widgets::row(column, "DemoMeters", 40);
    auto& ring = Widgets::element(meters, "DemoGauge", {140, 140}).addComponent<Image>();
    ring.sprite = Sprite::whole(blobTexture(0x5C9EE8), "gauge");
    ring.type = Image::Type::Filled;
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.sceneObject().addComponent<DemoGauge>();
    SceneObject& bar = Widgets::element(meters, "DemoBar", {200, 30});
    bar.addComponent<Image>().color = {0.85f, 0.8f, 0.75f, 1};
    auto& fillImage = Widgets::filling(bar, "DemoBarFill").addComponent<Image>();
    fillImage.color = {0.4f, 0.75f, 0.45f, 1};
    fillImage.type = Image::Type::Filled;
    fillImage.fillAmount = 0.6f;

    Button& button = Widgets::button(column, "DemoButton", Vellum::Key("CatCare.PetCat"), Widgets::ButtonArt::Primary,
                                     {260, 80});
    Text& counter = Widgets::lineLabel(column, "DemoCounter", Vellum::Key("Demo.Clicks", 0), Widgets::TextStyle::Heading);
    auto clicks = std::make_shared<int>(0);
    button.onClick.AddListener([&counter, clicks] {
        ++*clicks;
        Vellum::SetText(counter, "Demo.Clicks", *clicks);
        Log::info("Demo button clicked " + std::to_string(*clicks));
    });

    InputField& input = Widgets::inputField(column, "DemoNameField", Vellum::Key("SignIn.NamePlaceholder"), {320, 56});
    input.characterLimit = 12;
    input.onEndEdit.AddListener([](const std::string& name) { Log::info("Demo name: " + name); });

    // The card the finger carries to the basket: placed by its own rectangle, not a container.
    Widgets::panelBacking(Widgets::pinned(root, "DemoBasket", Widgets::Anchor::Bottom, {170, 140}, {140, 100}), {0.55f, 0.4f, 0.3f, 1});
    SceneObject& card = Widgets::pinned(root, "DemoCard", Widgets::Anchor::Bottom, {-170, 140}, {100, 100});
    auto& portrait = card.addComponent<Image>();
    portrait.spritePath = kDemoPortrait;
    portrait.preserveAspect = true;
    card.addComponent<CanvasGroup>();
    card.addComponent<DemoDragCard>();
    // Placed before the first frame: a script may press a part of it at once.
    layoutNow(engine);
}

}  // namespace

void registerDemoScene(Engine& engine) { engine.scenes().registerScene("Demo", build); }

}  // namespace Vellum::Scenes
