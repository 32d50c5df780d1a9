#pragma once

#include "Platform/Math.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vellum::Platform {

class Texture;

// The parsed contents of a skeleton data file (docs/skeleton-format.md):
// immutable once loaded and shared by every figure built from it.
struct BoneData {
    std::string name;
    int parent = -1;  // index into bones, -1 for the root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::optional<std::string> attachment;  // setup attachment
};

struct AttachmentData {
    std::string name;
    std::string image;  // asset path of the picture
    // An image: a rectangle of width x height centred at (x, y), turned by rotation.
    float width = 0, height = 0, x = 0, y = 0, rotation = 0;
    // A mesh: triangles over vertices in the bone's space, with picture coordinates.
    bool mesh = false;
    std::vector<Vec2> vertices;
    std::vector<Vec2> uvs;  // 0..1, origin top left
    std::vector<int> triangles;
    std::shared_ptr<Texture> texture;  // null when the picture could not be loaded
};

struct SkinData {
    std::string name;
    // slot index -> attachment name -> attachment
    std::map<int, std::map<std::string, AttachmentData, std::less<>>> attachments;
    const AttachmentData* find(int slot, std::string_view name) const;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct CurveKey {
    float time = 0;
    float x = 0;
    float y = 0;  // unused by rotate timelines
};

struct BoneTimeline {
    int bone = 0;
    std::vector<CurveKey> rotate, translate, scale;
};

struct AttachmentKey {
    float time = 0;
    std::optional<std::string> name;
};

struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> attachment;
};

struct EventKey {
    float time = 0;
    EventData event;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<EventKey> events;  // sorted by time
};

class SkeletonData {
public:
    // Parses the file's text. On a damaged file returns null with `error` naming the fault.
    static std::shared_ptr<SkeletonData> parse(std::string_view json, std::string& error);

    std::string name;
    float width = 0;
    float height = 0;
    float pixelsPerUnit = 100;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<SkinData> skins;
    std::vector<AnimationData> animations;

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    const SkinData* findSkin(std::string_view name) const;
    const AnimationData* findAnimation(std::string_view name) const;
    // The default skin: "default" if there is one, else the first.
    const SkinData* defaultSkin() const;

    // Loads the pictures of every attachment through the engine's texture cache;
    // returns the paths that could not be loaded.
    std::vector<std::string> loadTextures();
};

}  // namespace Vellum::Platform
