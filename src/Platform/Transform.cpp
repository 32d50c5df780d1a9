/*
 * Works out world placement from local position, rotation and scale by walking up the parents on
 * each call. Nothing is cached, so a change to a parent shows in the next read of its children.
 * World setters convert to the parent's space and store only local values.
 */
#include "Platform/Transform.hpp"

#include "Platform/SceneObject.hpp"

#include <cmath>
#include <numbers>

namespace Vellum::Platform {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Scales first, then turns about z: (1, 0) with scale 2 and 90 degrees becomes (0, 2).
Vec3 rotateScale(Vec3 p, float degrees, Vec3 scale) {
    float sx = p.x * scale.x;
    float sy = p.y * scale.y;
    if (degrees == 0) return {sx, sy, p.z * scale.z};  // most objects: no trigonometry
    float c = std::cos(degrees * kDegToRad);
    float s = std::sin(degrees * kDegToRad);
    return {sx * c - sy * s, sx * s + sy * c, p.z * scale.z};
}
}  // namespace

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 inParent = rotateScale(local, localRotation_, localScale_) + localPosition_;
    const Transform* p = parent();
    return p ? p->transformPoint(inParent) : inParent;
}

// Undoes transformPoint in reverse, outermost parent first, then position, rotation and scale. An
// axis with scale 0 cannot be undone and gives 0.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Transform* p = parent();
    Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
    Vec3 d = inParent - localPosition_;
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    if (localRotation_ == 0) return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y), safeDiv(d.z, localScale_.z)};
    float c = std::cos(-localRotation_ * kDegToRad);
    float s = std::sin(-localRotation_ * kDegToRad);
    Vec3 r{d.x * c - d.y * s, d.x * s + d.y * c, d.z};
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    // The local position is already in the parent's space, so this object's own rotation and scale
    // play no part.
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    const Transform* p = parent();
    return localRotation_ + (p ? p->rotation() : 0.0f);
}

void Transform::setRotation(float worldDegrees) {
    const Transform* p = parent();
    // Angles are not wrapped: world 30 under a parent at 90 stores -60.
    localRotation_ = worldDegrees - (p ? p->rotation() : 0.0f);
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    if (!p) return localScale_;
    Vec3 ps = p->lossyScale();
    // Multiplied axis by axis, ignoring rotations between the levels.
    return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

// The parent is not copied, so under a different one the world placement can differ.
void Transform::copyLocalFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
}

}  // namespace Vellum::Platform
