#pragma once

#include "Platform/Skeleton/AnimationState.hpp"
#include "Platform/Skeleton/Skeleton.hpp"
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
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }
    bool valid() const { return static_cast<bool>(skeleton_); }

    Platform::Skeleton& Skeleton() { return *skeleton_; }
    Platform::AnimationState& AnimationState() { return *state_; }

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
    void build();
    void applyInitialSkin();

    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<Platform::Skeleton> skeleton_;
    std::unique_ptr<Platform::AnimationState> state_;
    std::string appliedSkin_;
    bool advancing_ = false;
    std::vector<std::unique_ptr<Platform::AnimationState>> retired_;
    std::vector<std::unique_ptr<Platform::Skeleton>> retiredSkeletons_;
};

}  // namespace Vellum::Platform
