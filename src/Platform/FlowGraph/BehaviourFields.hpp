#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Vellum::Platform {

// The configured fields of one state behaviour in a flow-graph asset, read by name.
// A field that is missing or of another kind gives the default.
class BehaviourFields {
public:
    BehaviourFields();
    explicit BehaviourFields(const std::string& jsonObjectText);
    ~BehaviourFields();
    BehaviourFields(const BehaviourFields& other);
    BehaviourFields& operator=(const BehaviourFields& other);

    bool has(const std::string& key) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    double getNumber(const std::string& key, double defaultValue = 0) const;
    bool getBool(const std::string& key, bool defaultValue = false) const;
    std::vector<std::string> getStringList(const std::string& key) const;
    // Nested objects (a list of sub-behaviours, say), each as its own field set.
    std::vector<BehaviourFields> getObjectList(const std::string& key) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    friend struct Impl;
};

}  // namespace Vellum::Platform
