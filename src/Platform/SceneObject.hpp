/*
 * Declares the scene object and defines its component templates, which have to be visible wherever
 * they are instantiated. addComponent() builds the component, pairs it with a function that can
 * copy it, and hands both to attach(). The lookups read the same component list in the order of
 * attachment, skip destroyed entries, and extend over the hierarchy by recursing into children or
 * walking up parent_. Returned pointers are borrowed: the object keeps ownership of its
 * components.
 */
#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/Transform.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vellum::Platform {

class Component;
class Engine;

// An object of a scene: a name, a tag, a layer, an active flag, a place in a
// hierarchy, a transform and its components. The engine owns every scene object.
class SceneObject {
public:
    SceneObject(Engine& engine, std::string name, int scene);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    // An index past the end gives null, so callers can probe without checking childCount() first.
    SceneObject* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    // A direct child by name, or a path of names separated by '/'.
    SceneObject* findChild(std::string_view path) const;
    // Moves this object under `parent` (null: to the top level); keeps its world position by default.
    void setParent(SceneObject* parent, bool keepWorldPosition = true);
    bool isChildOf(const SceneObject& ancestor) const;
    SceneObject& root();

    template <class T, class... Args>
    T& addComponent(Args&&... args);

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    int scene() const { return scene_; }
    Engine& engine() const { return *engine_; }
    // True as soon as destruction is requested, whereas activeInHierarchy() looks only at dead_;
    // an object awaiting destruction can therefore still count as active.
    bool isDestroyed() const { return destroyRequested_ || dead_; }
    const LifeToken& lifeToken() const { return life_; }

private:
    friend class Engine;
    using Cloner = std::function<std::unique_ptr<Component>(const Component&)>;

    Component& attach(std::unique_ptr<Component> component, Cloner cloner);
    void setSceneRecursive(int scene);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Constructed with a reference to this object before parent_, children_ and the members below
    // are initialised, so the Transform constructor must not read them.
    Transform transform_;
    SceneObject* parent_ = nullptr;
    // Plain pointers without ownership. setParent() changes them together with the child's
    // parent_, and appends, so a moved object becomes the last sibling.
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // Parallel to components_: entry i copies component i, and is empty when that type can't be
    // copied.
    std::vector<Cloner> cloners_;
    // Follows the parent's scene on setParent(); moving to the top level leaves it unchanged.
    int scene_;
    LifeToken life_;
    bool destroyRequested_ = false;
    bool dead_ = false;
};

template <class T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    Cloner cloner;
    // Decided at compile time, so a type without a copy constructor can still be added; its cloner
    // just stays empty.
    if constexpr (std::is_copy_constructible_v<T>) {
        cloner = [](const Component& original) -> std::unique_ptr<Component> {
            // The static_cast has no run-time check. It holds only while the cloner is called with
            // the component it was stored beside, whose type is T.
            return std::make_unique<T>(static_cast<const T&>(original));
        };
    }
    return static_cast<T&>(attach(std::move(component), std::move(cloner)));
}

template <class T>
T* SceneObject::getComponent() const {
    // With several matches the one attached first wins. Empty slots are passed over as well as
    // destroyed components.
    for (const auto& c : components_) {
        if (c && !c->isDestroyed()) {
            if (auto* t = componentCast<T>(c.get())) return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (c && !c->isDestroyed()) {
            if (auto* t = componentCast<T>(c.get())) found.push_back(t);
        }
    }
    return found;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    // Tested again at every level of the recursion, so an inactive child cuts off its own subtree
    // but not its siblings.
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    // Depth first: a match deep under the first child is returned before one directly on the
    // second child.
    for (auto* child : children_) {
        if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy()) return found;
    // The object's own matches come first, then each child's subtree in sibling order, so the
    // first element equals what getComponentInChildren() returns.
    for (auto* t : getComponents<T>()) found.push_back(t);
    for (auto* child : children_) {
        for (auto* t : child->getComponentsInChildren<T>(includeInactive)) found.push_back(t);
    }
    return found;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    // Starts at this object, not at its parent, and ignores the active state on the way up.
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (auto* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

// Defined here because it needs the full SceneObject. owner_ is set in attach(), after the
// component's constructor has run, so a constructor can't use this lookup.
template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

}  // namespace Vellum::Platform
