#pragma once

#include "Platform/Math.hpp"
#include "Platform/Skeleton/SkeletonData.hpp"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vellum::Platform {

// A bone's pose: local values (setup plus animation) and the world transform
// they give, in skeleton space (pixels, y up, the root bone's parent is the origin).
struct Bone {
    const BoneData* data = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // World transform: [a b; c d] and the origin.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    Vec2 localToWorld(Vec2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
};

struct Slot {
    const SlotData* data = nullptr;
    std::optional<std::string> attachmentName;
    const AttachmentData* attachment = nullptr;  // resolved through the skin; null draws nothing
};

// An attachment as posed: its points in skeleton space with their picture
// coordinates and the triangles over them (an image is two triangles over its
// corners: top left, top right, bottom right, bottom left).
struct AttachmentGeometry {
    std::vector<Vec2> positions;
    std::span<const Vec2> uvs;
    std::span<const int> indices;
};

// One posed figure built from shared skeleton data.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    // Switches the skin by name; an unknown name logs an error and keeps the skin.
    bool SetSkin(std::string_view skinName);
    const SkinData* skin() const { return skin_; }
    std::string skinName() const { return skin_ ? skin_->name : std::string(); }

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    // Shows `attachmentName` (nullopt hides it) on the slot; false if there is no such slot.
    bool SetAttachment(std::string_view slotName, std::optional<std::string> attachmentName);
    void setSlotAttachment(int slot, const std::optional<std::string>& attachmentName);

    void UpdateWorldTransform();

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    // A slot's attachment as posed now (after UpdateWorldTransform); empty without one.
    void geometry(const Slot& slot, AttachmentGeometry& out) const;
    // The box around every shown attachment, in skeleton pixels; empty (size 0) when nothing shows.
    bool bounds(Vec2& min, Vec2& max) const;

    Color color{};

private:
    void resolve(Slot& slot) const;

    std::shared_ptr<const SkeletonData> data_;
    const SkinData* skin_ = nullptr;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

// Poses `skeleton` with `animation` at `time` (seconds into one play): bone
// timelines replace the animated values (rotation and translation added to the
// setup pose, scale multiplied with it), attachment timelines switch slots.
void applyAnimation(const AnimationData& animation, Skeleton& skeleton, float time);

}  // namespace Vellum::Platform
