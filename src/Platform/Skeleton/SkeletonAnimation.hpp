#pragma once

#include "Platform/Physics/Collider2D.hpp"
#include "Platform/Render/Renderer.hpp"
#include "Platform/Skeleton/SkeletonFigure.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Vellum::Platform {

class SceneObject;

// An animated figure in the world: a skeleton posed by an animation state every
// frame and drawn through the draw list at its object's transform (skeleton
// pixels divided by the data's pixels per unit give local units).
class SkeletonAnimation : public Renderer {
public:
    SkeletonAnimation() = default;
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data);
    SkeletonAnimation(const SkeletonAnimation& other);

    // Adds a figure built from `data` to `object` (the usual way from code).
    static SkeletonAnimation& AddToSceneObject(SceneObject& object, std::shared_ptr<const SkeletonData> data,
                                               std::string_view skin = {});

    // Rebuilds the figure from other data (null empties it).
    void setSkeletonData(std::shared_ptr<const SkeletonData> data);
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return figure_.data(); }
    bool valid() const { return figure_.valid(); }

    Platform::Skeleton& Skeleton() { return *figure_.skeleton(); }
    Platform::AnimationState& AnimationState() { return *figure_.state(); }
    Platform::Skeleton* skeletonOrNull() { return figure_.skeleton(); }
    Platform::AnimationState* stateOrNull() { return figure_.state(); }

    // Set before the component starts: the skin and the animation it begins with.
    std::string initialSkinName;
    std::string AnimationName;
    bool loop = true;
    float timeScale = 1;
    // Seconds of the frame's game time are used by default; unscaled when false.
    bool useGameTime = true;

    // Advances and poses now (the component does it every frame in Update).
    void advance(float deltaSeconds);

    // The box around the shown attachments as posed now, in the object's local
    // units (center and size), for sizing a collider: a BoxCollider2D on the same
    // object takes `size` and `center` as its size and offset.
    Bounds2D localBounds() const;
    // The same box in world units.
    Bounds2D meshBounds() const;
    // Sizes a box collider to localBounds() (adding one if the object has none).
    BoxCollider2D& fitBoxCollider();

    void Draw(DrawList& list) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    SkeletonFigure figure_;
    std::vector<Vertex> vertices_;
};

}  // namespace Vellum::Platform
