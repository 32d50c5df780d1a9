/*
 * Swaps the shown cat by loading its skeleton data asynchronously and building a new renderer
 * object when the load reports back. Both changeCat overloads end in the one that takes a record,
 * which starts the load; _generateCatRenderer then replaces the old renderer and passes on the new
 * collider and animation component. The stage flag and position outlive single renderers, and
 * applyStage puts them on the current one. A catRenderer must be set before the first change,
 * since changeCat returns early without one.
 */
#include "Cats/CatDisplay.hpp"

#include "Cats/CatDataManager.hpp"
#include "Cats/CatDisplayAnimation.hpp"
#include "Cats/CatDisplayInput.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Physics/Collider2D.hpp"
#include "Platform/Skeleton/SkeletonAnimation.hpp"
#include "Platform/Skeleton/SkeletonDataLoader.hpp"

namespace Vellum {

using namespace Platform;

std::string CatDisplay::animationSetPath(const std::string& catName) {
    return "Rigging_Animations/Cats/Cats_AssetBundle/" + catName + "/" + catName + "_SkeletonData.asset";
}

void CatDisplay::Awake() {
    const auto found = engine().findObjectsWithTag(kTag);
    Log::info("Found objects count:" + std::to_string(found.size()));
    if (found.size() > 1) {
        // The one kept from an earlier scene goes on; this copy goes with its children.
        engine().destroy(sceneObject());
        return;
    }
    // A duplicate has returned by now, so it does not run the singleton's own Awake.
    Singleton<CatDisplay>::Awake();
}

void CatDisplay::Start() {
    if (CatDataManager::IsInitialized()) {
        if (CatModel* cat = CatDataManager::Instance().CurrentCat) changeCat(cat);
    }
    // Covers a renderer that was set beforehand; each later build stores its own component in
    // animationManager.
    if (auto* renderer = catRenderer.get()) animationManager.reset(renderer->getComponent<CatDisplayAnimation>());
}

void CatDisplay::changeCat(const std::string& catName) {
    CatModel* cat = CatDataManager::IsInitialized() ? CatDataManager::Instance().getCatDatabaseByName(catName) : nullptr;
    if (!cat) {
        Log::error("changeCat: no cat named \"" + catName + "\" in the cat catalogue; the shown cat stays");
        return;
    }
    changeCat(cat);
}

void CatDisplay::changeCat(CatModel* cat) {
    if (!catRenderer) {
        Log::error("catRenderer was not set to any instance.");
        return;
    }
    if (!cat) {
        Log::error("changeCat was given no cat; the shown cat stays");
        return;
    }
    Log::info("Change cat to :" + cat->name);
    // The load can outlast this display, so the callback holds a Ref and does nothing once the
    // display is gone.
    Ref<CatDisplay> self(this);
    loadSkeletonDataAsync(animationSetPath(cat->name), [self](SkeletonDataLoadResult result) {
        if (self) self->_generateCatRenderer(result);
    });
    currentCat = cat->name;
    if (CatDataManager::IsInitialized()) CatDataManager::Instance().updateSelectedCat(cat);
}

void CatDisplay::_generateCatRenderer(const SkeletonDataLoadResult& asyncOperationHandle) {
    if (!asyncOperationHandle.success || !asyncOperationHandle.data) {
        Log::error("Resource.Load() Failed at some point. " + asyncOperationHandle.error);
        return;
    }
    // The old renderer goes only after the load has succeeded, so a failed load leaves the
    // previous cat on screen.
    if (auto* old = catRenderer.get()) engine().destroy(*old);

    SceneObject& renderer = engine().createObject(kRendererName, &sceneObject());
    renderer.setTag(kRendererTag);
    renderer.setLayer(kRendererLayer);
    renderer.transform().setPosition(stagePosition_);
    renderer.transform().setLocalScale(kRendererScale);
    catRenderer.reset(&renderer);

    if (auto* shadow = catShadow.get()) {
        SceneObject& copy = engine().instantiate(*shadow, &renderer);
        copy.transform().setLocalPosition({0, 0.04f, 0});  // just under the paws
        copy.SetActive(true);
    }

    const CatModel* selected = CatDataManager::IsInitialized() ? CatDataManager::Instance().CurrentCat : nullptr;
    // Without a data manager or a selected cat this is false, and the skeleton gets "no".
    const bool weapon = selected && selected->isWeaponEquipped;
    auto& animation = SkeletonAnimation::AddToSceneObject(renderer, asyncOperationHandle.data, weapon ? "yes" : "no");
    animation.sortingOrder = 0;

    BoxCollider2D& collider = animation.fitBoxCollider();
    // The input object is separate from the renderer, so its collider must be pointed at the new
    // one after a build.
    if (auto* input = catInputManager.get()) {
        if (auto* catInput = input->getComponent<CatDisplayInput>()) catInput->colliderBox2D = &collider;
    }
    animationManager.reset(&renderer.addComponent<CatDisplayAnimation>());
    // Comes last because the load may finish after leaveStage, and the new renderer then has to be
    // hidden too.
    applyStage();
}

void CatDisplay::enterStage(Vec3 position) {
    onStage_ = true;
    stagePosition_ = position;
    applyStage();
}

void CatDisplay::leaveStage() {
    onStage_ = false;
    applyStage();
}

void CatDisplay::applyStage() {
    if (auto* renderer = catRenderer.get()) {
        if (onStage_) renderer->transform().setPosition(stagePosition_);
        renderer->SetActive(onStage_);
    }
    if (auto* input = catInputManager.get()) input->SetActive(onStage_);
}

}  // namespace Vellum
