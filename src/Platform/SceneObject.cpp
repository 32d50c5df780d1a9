/*
 * Keeps the tree of scene objects consistent: parent and child links, the scene number a subtree
 * takes from its new parent, and an active state that depends on the whole chain of ancestors.
 * Changes of activity or parent read the effective state before and after the edit, and notify the
 * engine only when the two differ and it is not building. Components enter through attach(), which
 * sets their owner before the engine hears of them.
 */
#include "Platform/SceneObject.hpp"

#include "Platform/Engine.hpp"

#include <algorithm>

namespace Vellum::Platform {

SceneObject::SceneObject(Engine& engine, std::string name, int scene)
    : engine_(&engine), name_(std::move(name)), transform_(*this), scene_(scene) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    return !dead_;
}

// Under an inactive parent, SetActive(true) sets the flag, but the effective state is false before
// and after, so no activation change is sent.
void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || dead_) return;
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    engine_->structureChanged();
    bool isActive = activeInHierarchy();
    if (wasActive != isActive && !engine_->building()) engine_->objectActivationChanged(*this, isActive);
}

// "A/B" takes "A", then continues from that child with "B". The first match at each level is
// final, without trying a later sibling of the same name; an empty path returns this object.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto* c : current->children_) {
            if (!c->isDestroyed() && c->name_ == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPosition) {
    // A parent from this object's own subtree would close a loop, and the walks along parent_
    // would never end.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    bool wasActive = activeInHierarchy();
    Vec3 world = transform_.position();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    engine_->structureChanged();
    if (parent_) {
        parent_->children_.push_back(this);
        setSceneRecursive(parent_->scene_);
    }
    if (keepWorldPosition) transform_.setPosition(world);
    bool isActive = activeInHierarchy();
    if (wasActive != isActive && !engine_->building()) engine_->objectActivationChanged(*this, isActive);
}

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_) {
        if (o == &ancestor) return true;
    }
    return false;
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

Component& SceneObject::attach(std::unique_ptr<Component> component, Cloner cloner) {
    Component& ref = *component;
    ref.owner_ = this;
    ref.typeSlot();  // while it is whole (a destructor may look its siblings up later)
    components_.push_back(std::move(component));
    // Pushed in step with components_, so equal indexes belong together; an empty cloner still
    // takes its slot.
    cloners_.push_back(std::move(cloner));
    engine_->structureChanged();
    engine_->componentAttached(ref);
    return ref;
}

void SceneObject::setSceneRecursive(int scene) {
    scene_ = scene;
    for (auto* c : children_) c->setSceneRecursive(scene);
}

}  // namespace Vellum::Platform
