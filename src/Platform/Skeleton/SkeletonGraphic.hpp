#pragma once

#include "Platform/Skeleton/SkeletonFigure.hpp"
#include "Platform/UI/Graphic.hpp"

#include <memory>
#include <string>
#include <vector>
#include <string_view>

namespace Vellum::Platform {

class SceneObject;

// An animated figure inside a UI canvas: one skeleton pixel is one canvas unit,
// placed at the element's pivot. It does not catch the pointer by default.
class SkeletonGraphic : public Graphic {
public:
    SkeletonGraphic();
    explicit SkeletonGraphic(std::shared_ptr<const SkeletonData> data);
    SkeletonGraphic(const SkeletonGraphic& other);

    // Adds a figure to `object` wearing `initialSkin`, beginning with `startingAnimation` (looping).
    static SkeletonGraphic& NewSkeletonGraphic(SceneObject& object, std::shared_ptr<const SkeletonData> data,
                                               std::string_view initialSkin = {},
                                               std::string_view startingAnimation = {});

    void setSkeletonData(std::shared_ptr<const SkeletonData> data);
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return figure_.data(); }
    bool valid() const { return figure_.valid(); }

    Platform::Skeleton& Skeleton() { return *figure_.skeleton(); }
    Platform::AnimationState& AnimationState() { return *figure_.state(); }

    std::string initialSkinName;
    std::string startingAnimation;
    bool startingLoop = true;
    float timeScale = 1;
    bool unscaledTime = false;

    void advance(float deltaSeconds);
    void drawUI(UiDrawContext& context) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    SkeletonFigure figure_;
};

}  // namespace Vellum::Platform
