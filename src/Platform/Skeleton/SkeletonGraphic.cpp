/*
 * Shows a skeleton figure as a UI element, with SkeletonFigure doing the building and animating.
 * Start puts on the skin and starting animation, Update passes frame time to advance, and drawUI
 * turns the posed slots into screen triangles. Skeleton() and AnimationState() dereference
 * pointers that are null without data, so valid() must be checked first.
 */
#include "Platform/Skeleton/SkeletonGraphic.hpp"

#include "Platform/Engine.hpp"


namespace Vellum::Platform {

SkeletonGraphic::SkeletonGraphic() { raycastTarget = false; }

SkeletonGraphic::SkeletonGraphic(std::shared_ptr<const SkeletonData> data) : figure_(std::move(data)) {
    raycastTarget = false;
    // initialSkinName is still empty here, so no skin is put on until a later call.
    figure_.build(initialSkinName);
}

SkeletonGraphic::SkeletonGraphic(const SkeletonGraphic& other)
    : Graphic(other),
      initialSkinName(other.initialSkinName),
      startingAnimation(other.startingAnimation),
      startingLoop(other.startingLoop),
      timeScale(other.timeScale),
      unscaledTime(other.unscaledTime),
      figure_(other.figure_) {
    // Replaces the copied settings with what the other figure shows now; this must precede build,
    // which wears initialSkinName. The animation itself begins in Start.
    other.figure_.currentLook(initialSkinName, startingAnimation, startingLoop);
    figure_.build(initialSkinName);
}

SkeletonGraphic& SkeletonGraphic::NewSkeletonGraphic(SceneObject& object, std::shared_ptr<const SkeletonData> data,
                                                     std::string_view initialSkin, std::string_view starting) {
    auto& graphic = object.addComponent<SkeletonGraphic>(std::move(data));
    graphic.initialSkinName = std::string(initialSkin);
    graphic.startingAnimation = std::string(starting);
    graphic.figure_.applyInitialSkin(graphic.initialSkinName);
    if (graphic.valid() && !starting.empty()) graphic.AnimationState().SetAnimation(0, starting, graphic.startingLoop);
    // Advancing by 0 poses the skeleton, so it can be drawn before the first Update.
    graphic.advance(0);
    return graphic;
}

void SkeletonGraphic::setSkeletonData(std::shared_ptr<const SkeletonData> data) {
    // The new figure wears the initial skin again, but no animation is started here.
    figure_.replaceData(std::move(data), initialSkinName, SkeletonFigure::SkinOnNewData::ApplyAgain);
}

void SkeletonGraphic::Awake() { figure_.awake("SkeletonGraphic", name(), initialSkinName); }

void SkeletonGraphic::Start() {
    figure_.applyInitialSkin(initialSkinName);
    // An animation already on track 0, such as one set by NewSkeletonGraphic, is not restarted.
    if (valid() && !startingAnimation.empty() && !AnimationState().GetCurrent(0)) {
        AnimationState().SetAnimation(0, startingAnimation, startingLoop);
    }
    advance(0);
}

void SkeletonGraphic::Update() {
    advance(unscaledTime ? engine().time().unscaledDeltaTime() : engine().time().deltaTime());
}

void SkeletonGraphic::advance(float deltaSeconds) { figure_.advance(deltaSeconds * timeScale); }

void SkeletonGraphic::drawUI(UiDrawContext& context) {
    const Platform::Skeleton* skeleton = figure_.skeleton();
    if (!skeleton || !context.frame.valid) return;
    const Vec2 origin = context.frame.pivotPoint;
    const float k = context.frame.unitsToPixels;
    Color c = skeleton->color;
    Color tint{color.r * c.r * context.tint.r, color.g * c.g * context.tint.g, color.b * c.b * context.tint.b,
               color.a * c.a * context.tint.a * context.alpha};
    AttachmentGeometry g;
    std::vector<Vertex> vertices;
    for (const Slot& slot : skeleton->slots()) {
        const AttachmentData* a = slot.attachment;
        if (!a || !a->texture) continue;
        skeleton->geometry(slot, g);
        vertices.clear();
        // Scales about the pivot: with origin (100, 200) and k 2, the position (10, -5) lands at
        // (120, 190).
        for (std::size_t i = 0; i < g.positions.size(); ++i) vertices.push_back({origin + g.positions[i] * k, g.uvs[i], tint});
        context.list.triangles(DrawSpace::Screen, context.key, a->texture, vertices, g.indices);
    }
}

}  // namespace Vellum::Platform
