/*
 * Wraps one JSON object behind typed getters and keeps the JSON library out of the header by
 * holding the object in Impl. The getters find a key through Impl::field and check the kind of its
 * value before converting it, so a value of the wrong kind does not throw. Each set owns its own
 * copy of the data, nested sets included.
 */
#include "Platform/FlowGraph/BehaviourFields.hpp"

#include <nlohmann/json.hpp>

namespace Vellum::Platform {

struct BehaviourFields::Impl {
    nlohmann::json object = nlohmann::json::object();

    // The pointer leads into `object` and holds only until that is changed or destroyed. A key
    // whose value is JSON null is still found, so has() is true for it while the typed getters
    // give the default.
    const nlohmann::json* field(const std::string& key) const {
        if (!object.is_object()) return nullptr;
        auto found = object.find(key);
        return found == object.end() ? nullptr : &*found;
    }
};

BehaviourFields::BehaviourFields() : impl_(std::make_unique<Impl>()) {}

BehaviourFields::BehaviourFields(const std::string& jsonObjectText) : impl_(std::make_unique<Impl>()) {
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object; it leaves the set empty, as a list or a bare number does.
    auto parsed = nlohmann::json::parse(jsonObjectText, nullptr, false);
    if (parsed.is_object()) impl_->object = std::move(parsed);
}

BehaviourFields::~BehaviourFields() = default;
// Declaring the copy operations leaves the class without moves, so std::move on a set copies it
// and impl_ is never null.
BehaviourFields::BehaviourFields(const BehaviourFields& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
BehaviourFields& BehaviourFields::operator=(const BehaviourFields& other) {
    if (this != &other) *impl_ = *other.impl_;
    return *this;
}

bool BehaviourFields::has(const std::string& key) const { return impl_->field(key) != nullptr; }

std::string BehaviourFields::getString(const std::string& key, const std::string& defaultValue) const {
    const auto* f = impl_->field(key);
    return f && f->is_string() ? f->get<std::string>() : defaultValue;
}

double BehaviourFields::getNumber(const std::string& key, double defaultValue) const {
    const auto* f = impl_->field(key);
    // Whole numbers count too: 3 reads as 3.0, but "3" in quotes gives the default.
    return f && f->is_number() ? f->get<double>() : defaultValue;
}

bool BehaviourFields::getBool(const std::string& key, bool defaultValue) const {
    const auto* f = impl_->field(key);
    return f && f->is_boolean() ? f->get<bool>() : defaultValue;
}

std::vector<std::string> BehaviourFields::getStringList(const std::string& key) const {
    std::vector<std::string> list;
    const auto* f = impl_->field(key);
    if (!f || !f->is_array()) return list;
    // Items of another kind are dropped, so ["a", 1, "b"] gives two entries and "b" moves to index
    // 1.
    for (const auto& item : *f) {
        if (item.is_string()) list.push_back(item.get<std::string>());
    }
    return list;
}

std::vector<BehaviourFields> BehaviourFields::getObjectList(const std::string& key) const {
    std::vector<BehaviourFields> list;
    const auto* f = impl_->field(key);
    if (!f || !f->is_array()) return list;
    for (const auto& item : *f) {
        if (!item.is_object()) continue;
        BehaviourFields entry;
        entry.impl_->object = item;
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace Vellum::Platform
