#pragma once

#include "Framework/Singleton.hpp"
#include "Platform/Math.hpp"
#include "Platform/ObjectRef.hpp"

#include <string>

class CatDisplayAnimation;

namespace Vellum::Platform {
struct SkeletonDataLoadResult;
}

namespace Vellum {

class CatModel;

// Shows the selected cat on the home screen: loads its animation set, builds a fresh
// "Cat Renderer" for it with its shadow, skin, collider (handed to the touch input) and
// action animation. The one place that switches the displayed cat.
//
// It is kept across scene loads with its renderer and its input object as children, so
// a screen shows the cat by holding a CatStage (the cat is hidden and untouchable while
// no stage is up, as on screens that cover the room).
class CatDisplay : public Singleton<CatDisplay> {
public:
    static constexpr const char* kTag = "CatDisplay";
    static constexpr const char* kRendererName = "Cat Renderer";
    static constexpr const char* kRendererTag = "Cat";
    static constexpr int kRendererLayer = 7;
    static constexpr Platform::Vec3 kRendererPosition{0, -1.56f, 0};
    static constexpr Platform::Vec3 kRendererScale{0.69f, 0.69f, 1};

    Platform::Ref<Platform::SceneObject> catRenderer;
    Platform::Ref<Platform::SceneObject> catShadow;
    Platform::Ref<Platform::SceneObject> catInputManager;
    Platform::Ref<CatDisplayAnimation> animationManager;
    std::string currentCat;

    Platform::SceneObject* CatRenderer() const { return catRenderer.get(); }

    void changeCat(CatModel* cat);
    void changeCat(const std::string& catName);
    void _generateCatRenderer(const Platform::SkeletonDataLoadResult& asyncOperationHandle);

    // The animation set of a cat by name.
    static std::string animationSetPath(const std::string& catName);

    // A stage puts the cat on screen at `position` (world units, where its feet go);
    // without one the cat is hidden and its input is off.
    void enterStage(Platform::Vec3 position);
    void leaveStage();
    bool onStage() const { return onStage_; }

protected:
    void Awake() override;
    void Start() override;

private:
    void applyStage();

    bool onStage_ = true;
    Platform::Vec3 stagePosition_ = kRendererPosition;
};

}  // namespace Vellum
