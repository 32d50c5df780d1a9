/*
 * Holds the pose of one figure and turns it into drawable geometry. Setup values come from the
 * shared data, applyAnimation() overwrites the animated ones, and UpdateWorldTransform() combines
 * the local bone values into world transforms. geometry() and bounds() read those transforms, so
 * they show the old pose until the update has run. Slots follow a separate path: a slot keeps an
 * attachment name, and resolve() looks it up in the current skin whenever the name or the skin
 * changes.
 */
#include "Platform/Skeleton/Skeleton.hpp"

#include "Platform/Log.hpp"

#include <algorithm>
#include <cmath>

namespace Vellum::Platform {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;

// Counterclockwise for positive angles with y up: (1, 0) turned by 90 degrees becomes (0, 1).
Vec2 rotate(Vec2 p, float degrees) {
    float c = std::cos(degrees * kDegToRad);
    float s = std::sin(degrees * kDegToRad);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Linear between keys; the first key's value before it, the last key's after it.
CurveKey sample(const std::vector<CurveKey>& keys, float time) {
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    // The early returns guarantee a key on both sides, so next - 1 is valid. With x 10 at time 1
    // and x 20 at time 3, time 1.5 gives a fraction of 0.25 and x 12.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& hi = *next;
    const CurveKey& lo = *(next - 1);
    float span = hi.time - lo.time;
    float f = span > 0 ? (time - lo.time) / span : 1.0f;
    return {time, lo.x + (hi.x - lo.x) * f, lo.y + (hi.y - lo.y) * f};
}
}  // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    for (std::size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data_->bones[i];
    slots_.resize(data_->slots.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->slots[i];
    // The skin must be chosen before the setup pose, which resolves the slots' attachments through
    // it.
    skin_ = data_->defaultSkin();
    SetToSetupPose();
    UpdateWorldTransform();
}

bool Skeleton::SetSkin(std::string_view skinName) {
    const SkinData* skin = data_->findSkin(skinName);
    if (!skin) {
        Log::error("Skin not found: \"" + std::string(skinName) + "\" in skeleton \"" + data_->name + "\"");
        return false;
    }
    skin_ = skin;
    // The slots keep their attachment names; only the pointers are looked up again in the new
    // skin.
    for (auto& slot : slots_) resolve(slot);
    return true;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (auto& bone : bones_) {
        bone.x = bone.data->x;
        bone.y = bone.data->y;
        bone.rotation = bone.data->rotation;
        bone.scaleX = bone.data->scaleX;
        bone.scaleY = bone.data->scaleY;
    }
}

// Also discards attachments chosen through SetAttachment.
void Skeleton::SetSlotsToSetupPose() {
    for (auto& slot : slots_) {
        slot.attachmentName = slot.data->attachment;
        resolve(slot);
    }
}

void Skeleton::resolve(Slot& slot) const {
    slot.attachment = nullptr;
    if (!slot.attachmentName || !skin_) return;
    // The index comes from the slot's address, so the argument must be an element of slots_, not a
    // copy.
    int index = static_cast<int>(&slot - slots_.data());
    slot.attachment = skin_->find(index, *slot.attachmentName);
}

bool Skeleton::SetAttachment(std::string_view slotName, std::optional<std::string> attachmentName) {
    int index = data_->findSlot(slotName);
    if (index < 0) return false;
    setSlotAttachment(index, attachmentName);
    return true;
}

// The index is not checked here. An unchanged name returns early, which spares the skin lookup
// when an animation sets the same attachment frame after frame.
void Skeleton::setSlotAttachment(int index, const std::optional<std::string>& attachmentName) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    if (slot.attachmentName == attachmentName) return;
    slot.attachmentName = attachmentName;
    resolve(slot);
}

// One pass is enough only if parents stand before their children in bones_, since a child reads
// its parent's finished transform.
void Skeleton::UpdateWorldTransform() {
    for (auto& bone : bones_) {
        float c = std::cos(bone.rotation * kDegToRad);
        float s = std::sin(bone.rotation * kDegToRad);
        // The local matrix scales first and rotates second.
        float la = c * bone.scaleX, lb = -s * bone.scaleY, lc = s * bone.scaleX, ld = c * bone.scaleY;
        if (bone.data->parent < 0) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        const Bone& p = bones_[static_cast<std::size_t>(bone.data->parent)];
        // The parent's matrix acts on the child's offset: under a parent at (10, 0) turned by 90
        // degrees, a child at (5, 0) lands at (10, 5).
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
    }
}

Bone* Skeleton::FindBone(std::string_view name) {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<std::size_t>(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[static_cast<std::size_t>(i)];
}

// Only the positions are computed and stored in out. The uvs and indices are views into the
// attachment data or the static arrays, so the attachment must outlive their use.
void Skeleton::geometry(const Slot& slot, AttachmentGeometry& out) const {
    static constexpr Vec2 kRegionUvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    static constexpr int kRegionIndices[6] = {0, 1, 2, 0, 2, 3};
    out.positions.clear();
    out.uvs = {};
    out.indices = {};
    const AttachmentData* a = slot.attachment;
    if (!a) return;
    const Bone& bone = bones_[static_cast<std::size_t>(slot.data->bone)];
    if (a->mesh) {
        for (const Vec2& v : a->vertices) out.positions.push_back(bone.localToWorld(v));
        out.uvs = a->uvs;
        out.indices = a->triangles;
        return;
    }
    float hw = a->width * 0.5f;
    float hh = a->height * 0.5f;
    const Vec2 local[4] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
    // The image turns around its own center, then moves by its offset, then follows the bone. The
    // corner order must match kRegionUvs: a 40 by 20 image starts at (-20, 10), the top left.
    for (const Vec2& corner : local) out.positions.push_back(bone.localToWorld(rotate(corner, a->rotation) + Vec2{a->x, a->y}));
    out.uvs = kRegionUvs;
    out.indices = kRegionIndices;
}

bool Skeleton::bounds(Vec2& min, Vec2& max) const {
    bool any = false;
    min = {0, 0};
    max = {0, 0};
    AttachmentGeometry g;
    for (const auto& slot : slots_) {
        geometry(slot, g);
        for (const Vec2& p : g.positions) {
            // The first point replaces the zero box; otherwise the origin would be included even
            // when the figure lies far from it.
            if (!any) {
                min = max = p;
                any = true;
            }
            min = {std::min(min.x, p.x), std::min(min.y, p.y)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y)};
        }
    }
    return any;
}

// Values are built from the setup pose, not the current one, so a later track replaces what an
// earlier track gave the same property instead of adding to it. Properties without keys keep their
// values.
void applyAnimation(const AnimationData& animation, Skeleton& skeleton, float time) {
    auto& bones = skeleton.bones();
    for (const auto& timeline : animation.bones) {
        Bone& bone = bones[static_cast<std::size_t>(timeline.bone)];
        const BoneData& setup = *bone.data;
        if (!timeline.rotate.empty()) bone.rotation = setup.rotation + sample(timeline.rotate, time).x;
        if (!timeline.translate.empty()) {
            CurveKey k = sample(timeline.translate, time);
            bone.x = setup.x + k.x;
            bone.y = setup.y + k.y;
        }
        if (!timeline.scale.empty()) {
            CurveKey k = sample(timeline.scale, time);
            // Scale keys are factors: a setup scale of 2 with a key of 0.5 gives 1.
            bone.scaleX = setup.scaleX * k.x;
            bone.scaleY = setup.scaleY * k.y;
        }
    }
    for (const auto& timeline : animation.slots) {
        const auto& keys = timeline.attachment;
        if (keys.empty()) continue;
        // Stepped: the last key at or before `time`; before the first key, the setup attachment.
        auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const AttachmentKey& k) { return t < k.time; });
        // With keys at 0.5 and 1.0, time 0.2 restores the setup attachment, 0.7 takes the first
        // key and exactly 1.0 the second. A loop that wraps thus returns to the setup attachment
        // until its first key.
        if (next == keys.begin()) {
            skeleton.setSlotAttachment(timeline.slot, skeleton.slots()[static_cast<std::size_t>(timeline.slot)].data->attachment);
        } else {
            skeleton.setSlotAttachment(timeline.slot, (next - 1)->name);
        }
    }
}

}  // namespace Vellum::Platform
