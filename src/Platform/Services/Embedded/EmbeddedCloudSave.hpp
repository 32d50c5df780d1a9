#pragma once

#include "Platform/Services/CloudSave.hpp"

namespace Vellum::Platform::Embedded {

class Backend;

// Per-player key-value store: a text, or a text map kept as its JSON text.
class EmbeddedCloudSave final : public CloudSave {
public:
    explicit EmbeddedCloudSave(Backend& backend) : backend_(backend) {}

    ServiceTask<std::vector<std::string>> listKeys() override;
    ServiceTask<std::map<std::string, std::string>> load(const std::set<std::string>& keys) override;
    ServiceTask<void> save(const std::map<std::string, CloudValue>& values) override;

private:
    Backend& backend_;
};

}  // namespace Vellum::Platform::Embedded
