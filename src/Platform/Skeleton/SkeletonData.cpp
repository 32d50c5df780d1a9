/*
 * Turns the JSON text of a figure into checked structs in which bone and slot names have become
 * indices, and later fills in the textures. SkeletonData::parse gives the text to nlohmann::json
 * and the tree to parseInto, which reads bones, slots, skins and animations in that order, because
 * later sections look up names from earlier ones. Small readers check one field at a time and
 * throw Fault, which parse turns into an error text and a null result. loadTextures is a separate
 * step for after a successful parse.
 */
#include "Platform/Skeleton/SkeletonData.hpp"

#include "Platform/Render/TextureCache.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace Vellum::Platform {

namespace {

using nlohmann::json;

struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns a reference into the parsed tree, valid only while the root json lives. A key holding
// null counts as present, so the caller's own type check has to refuse it.
const json& member(const json& object, const char* key, const std::string& where) {
    if (!object.is_object()) throw Fault(where + " is not an object");
    auto it = object.find(key);
    if (it == object.end()) throw Fault(where + " has no \"" + key + "\"");
    return *it;
}

// What a figure may hold: the game's figures stay far inside these, and a damaged or
// hostile file beyond them is refused instead of hanging the game or exhausting memory.
constexpr double kMaxMagnitude = 1e6;         // coordinates, angles, scales, times
constexpr std::size_t kMaxListEntries = 30000;  // numbers in one mesh list, entries in one array

// Both checks run on the double, before narrowing. NaN compares false with everything, so the
// range test alone would let it through. The bound is inclusive: -1000000 passes, 1000001 throws.
float checkedNumber(double v, const std::string& what) {
    if (!std::isfinite(v)) throw Fault(what + " is not finite");
    if (std::abs(v) > kMaxMagnitude) throw Fault(what + " is out of range (" + std::to_string(v) + ")");
    return static_cast<float>(v);
}

// A missing key and an explicit null both give the fallback; another type, such as "5" or true,
// throws. On a json that is not an object, find returns end(), so that gives the fallback too, and
// callers that need an object must check it themselves or read a required field.
float number(const json& object, const char* key, float fallback, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    if (!it->is_number()) throw Fault(where + "." + key + " is not a number");
    return checkedNumber(it->get<double>(), where + "." + key);
}

// Null throws here, because the type is checked before number() is called for the range check; the
// 0 passed as fallback is never the result.
float requiredNumber(const json& object, const char* key, const std::string& where) {
    const json& v = member(object, key, where);
    if (!v.is_number()) throw Fault(where + "." + key + " is not a number");
    return number(object, key, 0, where);
}

std::string text(const json& object, const char* key, const std::string& where) {
    const json& v = member(object, key, where);
    if (!v.is_string()) throw Fault(where + "." + key + " is not a text");
    return v.get<std::string>();
}

// Keeps "no value" apart from an empty text: missing or null gives nullopt, "" gives an optional
// holding an empty string.
std::optional<std::string> optionalText(const json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw Fault(where + "." + key + " is not a text or null");
    return it->get<std::string>();
}

template <class Key>
void checkSorted(const std::vector<Key>& keys, float duration, const std::string& where) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The slack lets a last key pass that rounding put just over the end: with duration 2, a
        // key at 2.00005 passes and one at 2.001 throws. There is no slack below 0.
        if (keys[i].time < 0 || keys[i].time > duration + 1e-4f) {
            throw Fault(where + " has a key at " + std::to_string(keys[i].time) + " outside 0 … duration");
        }
        // Equal neighbouring times are accepted, so two keys may share one moment.
        if (i > 0 && keys[i].time < keys[i - 1].time) throw Fault(where + " keys are not sorted by time");
    }
}

// Reads x and y when pair is true, else a single "value" into x. The fallback fills a missing x or
// y, which is why scale passes 1 and translate 0: the scale key {"time": 0.5, "x": 2} becomes time
// 0.5, x 2, y 1. A missing "value" is 0 whatever the fallback.
std::vector<CurveKey> curve(const json& keys, bool pair, float fallback, float duration, const std::string& where) {
    if (!keys.is_array()) throw Fault(where + " is not an array");
    std::vector<CurveKey> out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string at = where + "[" + std::to_string(i) + "]";
        const json& k = keys[i];
        if (!k.is_object()) throw Fault(at + " is not an object");
        CurveKey key;
        key.time = number(k, "time", 0, at);
        if (pair) {
            key.x = number(k, "x", fallback, at);
            key.y = number(k, "y", fallback, at);
        } else {
            key.x = number(k, "value", 0, at);
        }
        out.push_back(key);
    }
    checkSorted(out, duration, where);
    return out;
}

std::vector<float> numbers(const json& a, const char* key, const std::string& where) {
    const json& list = member(a, key, where);
    if (!list.is_array()) throw Fault(where + "." + key + " is not an array");
    if (list.size() > kMaxListEntries) {
        throw Fault(where + "." + key + " holds " + std::to_string(list.size()) + " numbers, more than " +
                    std::to_string(kMaxListEntries));
    }
    std::vector<float> out;
    out.reserve(list.size());
    for (const auto& v : list) {
        // Null throws here, unlike in number(): skipping an entry would shift all the pairs or
        // triples after it.
        if (!v.is_number()) throw Fault(where + "." + key + " holds something that is not a number");
        out.push_back(checkedNumber(v.get<double>(), where + "." + key));
    }
    return out;
}

// Takes over a half-filled attachment with name and image already set. Width, height, position and
// rotation stay 0, since a mesh has its shape in the vertices.
AttachmentData meshAttachment(const json& a, AttachmentData out, const std::string& where) {
    out.mesh = true;
    auto vertices = numbers(a, "vertices", where);
    auto uvs = numbers(a, "uvs", where);
    auto triangles = numbers(a, "triangles", where);
    // The lists are flat: 8 numbers are 4 vertices, so uvs must hold 8 numbers too. These checks
    // keep the 2 * i + 1 reads below inside both lists.
    if (vertices.size() < 6 || vertices.size() % 2 != 0) throw Fault(where + " needs at least three vertices (x, y pairs)");
    if (uvs.size() != vertices.size()) throw Fault(where + " has not one uv pair per vertex");
    if (triangles.empty() || triangles.size() % 3 != 0) throw Fault(where + " has triangles that are not index triples");
    const auto count = vertices.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
        out.vertices.push_back({vertices[2 * i], vertices[2 * i + 1]});
        out.uvs.push_back({uvs[2 * i], uvs[2 * i + 1]});
    }
    for (float t : triangles) {
        // The range test comes first, so the cast to int only sees values that fit. With 4
        // vertices, 3 passes, 4 is out of range, and 1.5 fails because it differs from its
        // truncation 1. At most 30000 numbers make at most 15000 vertices, and float holds whole
        // numbers of that size exactly.
        if (t < 0 || t >= static_cast<float>(count) || t != static_cast<float>(static_cast<int>(t))) {
            throw Fault(where + " has a triangle index outside its vertices");
        }
        out.triangles.push_back(static_cast<int>(t));
    }
    return out;
}

AttachmentData attachment(const json& a, std::string name, const std::string& where) {
    AttachmentData out;
    out.name = std::move(name);
    if (!a.is_object()) throw Fault(where + " is not an object");
    out.image = text(a, "image", where);
    // A missing type, or one that is not a text, means an image; only a text other than "image"
    // and "mesh" is refused.
    std::string type = a.contains("type") && a["type"].is_string() ? a["type"].get<std::string>() : "image";
    if (type == "mesh") return meshAttachment(a, std::move(out), where);
    if (type != "image") throw Fault(where + " has the unknown type \"" + type + "\"");
    out.width = requiredNumber(a, "width", where);
    out.height = requiredNumber(a, "height", where);
    out.x = number(a, "x", 0, where);
    out.y = number(a, "y", 0, where);
    out.rotation = number(a, "rotation", 0, where);
    if (out.width < 0 || out.height < 0) throw Fault(where + " has a negative size");
    return out;
}

// Needs data with its bones and slots already filled, because timelines store indices found by
// name. All three sections are optional, and a bone or slot without a timeline gets no entry.
AnimationData animation(const SkeletonData& data, const std::string& name, const json& a) {
    std::string where = "animation \"" + name + "\"";
    AnimationData out;
    out.name = name;
    // Must come first: it throws if a is not an object, which the find calls below don't check,
    // and the key times are checked against the duration.
    out.duration = requiredNumber(a, "duration", where);
    if (!(out.duration > 0)) throw Fault(where + " has a duration that is not above 0");
    if (auto it = a.find("bones"); it != a.end()) {
        if (!it->is_object()) throw Fault(where + ".bones is not an object");
        // json keeps object keys in name order, so the timelines come out sorted by bone name, not
        // in file or index order.
        for (const auto& [boneName, timelines] : it->items()) {
            std::string at = where + " bone \"" + boneName + "\"";
            int bone = data.findBone(boneName);
            if (bone < 0) throw Fault(at + " names no bone of the skeleton");
            if (!timelines.is_object()) throw Fault(at + " is not an object");
            BoneTimeline t;
            t.bone = bone;
            if (auto r = timelines.find("rotate"); r != timelines.end()) t.rotate = curve(*r, false, 0, out.duration, at + ".rotate");
            if (auto r = timelines.find("translate"); r != timelines.end()) {
                t.translate = curve(*r, true, 0, out.duration, at + ".translate");
            }
            if (auto r = timelines.find("scale"); r != timelines.end()) t.scale = curve(*r, true, 1, out.duration, at + ".scale");
            out.bones.push_back(std::move(t));
        }
    }
    if (auto it = a.find("slots"); it != a.end()) {
        if (!it->is_object()) throw Fault(where + ".slots is not an object");
        for (const auto& [slotName, timelines] : it->items()) {
            std::string at = where + " slot \"" + slotName + "\"";
            int slot = data.findSlot(slotName);
            if (slot < 0) throw Fault(at + " names no slot of the skeleton");
            SlotTimeline t;
            t.slot = slot;
            const json& keys = member(timelines, "attachment", at);
            if (!keys.is_array()) throw Fault(at + ".attachment is not an array");
            for (std::size_t i = 0; i < keys.size(); ++i) {
                std::string kat = at + ".attachment[" + std::to_string(i) + "]";
                if (!keys[i].is_object()) throw Fault(kat + " is not an object");
                // A null or missing name stays an empty optional, so a key without an attachment
                // is distinct from one that names it.
                t.attachment.push_back({number(keys[i], "time", 0, kat), optionalText(keys[i], "name", kat)});
            }
            checkSorted(t.attachment, out.duration, at + ".attachment");
            out.slots.push_back(std::move(t));
        }
    }
    if (auto it = a.find("events"); it != a.end()) {
        if (!it->is_array()) throw Fault(where + ".events is not an array");
        for (std::size_t i = 0; i < it->size(); ++i) {
            std::string at = where + ".events[" + std::to_string(i) + "]";
            const json& e = (*it)[i];
            EventKey key;
            key.time = number(e, "time", 0, at);
            key.event.name = text(e, "name", at);
            // The number passes through float and is cut toward zero: 2.7 gives 2, -2.7 gives -2.
            // Up to the limit of 1e6 a float holds every whole number exactly, so integers arrive
            // unchanged.
            key.event.intValue = static_cast<int>(number(e, "int", 0, at));
            key.event.floatValue = number(e, "float", 0, at);
            key.event.stringValue = optionalText(e, "string", at).value_or("");
            out.events.push_back(std::move(key));
        }
        checkSorted(out.events, out.duration, where + ".events");
    }
    return out;
}

// Stops at the first fault with data partly filled, so it must be given a fresh object that the
// caller drops on an exception.
void parseInto(SkeletonData& data, const json& root) {
    if (!root.is_object()) throw Fault("the file is not a JSON object");
    const json& skeleton = member(root, "skeleton", "the file");
    data.name = skeleton.contains("name") && skeleton["name"].is_string() ? skeleton["name"].get<std::string>() : "";
    data.width = number(skeleton, "width", 0, "skeleton");
    data.height = number(skeleton, "height", 0, "skeleton");
    data.pixelsPerUnit = number(skeleton, "pixelsPerUnit", 100, "skeleton");
    if (!(data.pixelsPerUnit > 0)) throw Fault("skeleton.pixelsPerUnit is not above 0");

    const json& bones = member(root, "bones", "the file");
    if (!bones.is_array() || bones.empty()) throw Fault("\"bones\" is not a non-empty array");
    if (bones.size() > kMaxListEntries) throw Fault("\"bones\" holds more than " + std::to_string(kMaxListEntries));
    // The lookups run before the bone is added and so see only earlier bones. Every parent index
    // is therefore smaller than the bone's own, no cycle can form, and one pass in index order
    // meets each parent before its children. A chain of root, arm and hand gets the parents -1, 0
    // and 1; only bone 0 may and must lack a parent.
    for (std::size_t i = 0; i < bones.size(); ++i) {
        std::string where = "bones[" + std::to_string(i) + "]";
        const json& b = bones[i];
        BoneData bone;
        bone.name = text(b, "name", where);
        if (data.findBone(bone.name) >= 0) throw Fault(where + " repeats the bone name \"" + bone.name + "\"");
        auto parent = optionalText(b, "parent", where);
        if (i == 0 && parent) throw Fault("the first bone \"" + bone.name + "\" has a parent");
        if (i > 0) {
            if (!parent) throw Fault("bone \"" + bone.name + "\" has no parent");
            bone.parent = data.findBone(*parent);
            if (bone.parent < 0) throw Fault("bone \"" + bone.name + "\" names the parent \"" + *parent + "\" before it exists");
        }
        bone.x = number(b, "x", 0, where);
        bone.y = number(b, "y", 0, where);
        bone.rotation = number(b, "rotation", 0, where);
        bone.scaleX = number(b, "scaleX", 1, where);
        bone.scaleY = number(b, "scaleY", 1, where);
        data.bones.push_back(std::move(bone));
    }

    const json& slots = member(root, "slots", "the file");
    if (!slots.is_array()) throw Fault("\"slots\" is not an array");
    if (slots.size() > kMaxListEntries) throw Fault("\"slots\" holds more than " + std::to_string(kMaxListEntries));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        std::string where = "slots[" + std::to_string(i) + "]";
        SlotData slot;
        slot.name = text(slots[i], "name", where);
        if (data.findSlot(slot.name) >= 0) throw Fault(where + " repeats the slot name \"" + slot.name + "\"");
        std::string bone = text(slots[i], "bone", where);
        slot.bone = data.findBone(bone);
        if (slot.bone < 0) throw Fault("slot \"" + slot.name + "\" names no bone \"" + bone + "\"");
        // This name is not looked up, since the skins are read later and each may or may not have
        // such an attachment.
        slot.attachment = optionalText(slots[i], "attachment", where);
        data.slots.push_back(std::move(slot));
    }

    const json& skins = member(root, "skins", "the file");
    if (!skins.is_object()) throw Fault("\"skins\" is not an object");
    // Skins are stored in name order, which decides what defaultSkin falls back to: with "red"
    // before "blue" in the file and no "default", "blue" comes first.
    for (const auto& [skinName, slotsOfSkin] : skins.items()) {
        std::string where = "skin \"" + skinName + "\"";
        if (!slotsOfSkin.is_object()) throw Fault(where + " is not an object");
        SkinData skin;
        skin.name = skinName;
        for (const auto& [slotName, entries] : slotsOfSkin.items()) {
            int slot = data.findSlot(slotName);
            if (slot < 0) throw Fault(where + " names no slot \"" + slotName + "\"");
            if (!entries.is_object()) throw Fault(where + " slot \"" + slotName + "\" is not an object");
            auto& bySlot = skin.attachments[slot];
            for (const auto& [attachmentName, a] : entries.items()) {
                bySlot.emplace(attachmentName,
                               attachment(a, attachmentName, where + " attachment \"" + attachmentName + "\""));
            }
        }
        data.skins.push_back(std::move(skin));
    }

    const json& animations = member(root, "animations", "the file");
    if (!animations.is_object()) throw Fault("\"animations\" is not an object");
    for (const auto& [name, a] : animations.items()) data.animations.push_back(animation(data, name, a));
}

}  // namespace

// The inner map's std::less<> compares the string_view directly, without building a std::string.
// Null means that this skin has nothing for the slot or no such name in it. The pointer leads into
// the map and lasts as long as that entry.
const AttachmentData* SkinData::find(int slot, std::string_view name) const {
    auto it = attachments.find(slot);
    if (it == attachments.end()) return nullptr;
    auto a = it->second.find(name);
    return a == it->second.end() ? nullptr : &a->second;
}

// On success error is left as it was, so callers must judge by the returned pointer.
std::shared_ptr<SkeletonData> SkeletonData::parse(std::string_view text, std::string& error) {
    auto data = std::make_shared<SkeletonData>();
    try {
        json root = json::parse(text.begin(), text.end());
        parseInto(*data, root);
    } catch (const json::exception& e) {
        // Also covers json exceptions thrown while parseInto reads the tree. Exceptions of other
        // kinds than these two, such as a failed allocation, pass on to the caller.
        error = std::string("not valid JSON: ") + e.what();
        return nullptr;
    } catch (const Fault& e) {
        error = e.what();
        return nullptr;
    }
    return data;
}

// Linear search for the index that parents, slots and timelines store. parseInto relies on the -1
// both to detect repeated names and to refuse unknown ones.
int SkeletonData::findBone(std::string_view boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::findSlot(std::string_view slotName) const {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == slotName) return static_cast<int>(i);
    }
    return -1;
}

const SkinData* SkeletonData::findSkin(std::string_view skinName) const {
    for (const auto& s : skins) {
        if (s.name == skinName) return &s;
    }
    return nullptr;
}

const AnimationData* SkeletonData::findAnimation(std::string_view animationName) const {
    for (const auto& a : animations) {
        if (a.name == animationName) return &a;
    }
    return nullptr;
}

const SkinData* SkeletonData::defaultSkin() const {
    if (const SkinData* s = findSkin("default")) return s;
    return skins.empty() ? nullptr : &skins.front();
}

// Overwrites the texture of each attachment in each skin, so it belongs before the data is shared
// as const. Without a texture cache every texture becomes null and every picture counts as
// missing.
std::vector<std::string> SkeletonData::loadTextures() {
    std::vector<std::string> missing;
    TextureCache* cache = textureCache();
    std::set<std::string> reported;
    for (auto& skin : skins) {
        for (auto& [slot, entries] : skin.attachments) {
            for (auto& [name, a] : entries) {
                std::string why;
                a.texture = cache ? cache->texture(a.image, &why) : nullptr;
                // insert reports true only the first time, so a picture used by three attachments
                // is listed once, though all three stay without a texture.
                if (!a.texture && reported.insert(a.image).second) missing.push_back(a.image);
            }
        }
    }
    return missing;
}

}  // namespace Vellum::Platform
