/*
 * Maps class names to factories and runs the factory anew for each make, so the caller owns the
 * behaviour it gets.
 */
#include "Platform/FlowGraph/StateBehaviour.hpp"

namespace Vellum::Platform {

void StateBehaviourRegistry::add(const std::string& className, Factory factory) {
    // Adding a name again replaces its factory.
    factories_[className] = std::move(factory);
}

bool StateBehaviourRegistry::contains(const std::string& className) const {
    return factories_.count(className) != 0;
}

std::unique_ptr<StateBehaviour> StateBehaviourRegistry::make(const std::string& className) const {
    auto found = factories_.find(className);
    // Null stands for an unknown name; FlowGraph turns it into a load error.
    if (found == factories_.end()) return nullptr;
    return found->second();
}

std::vector<std::string> StateBehaviourRegistry::classNames() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : factories_) names.push_back(name);
    return names;
}

}  // namespace Vellum::Platform
