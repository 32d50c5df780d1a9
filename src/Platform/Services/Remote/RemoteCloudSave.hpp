#pragma once

#include "Platform/Services/CloudSave.hpp"

namespace Vellum::Platform::Remote {

class RemoteBackend;

// The cloud store on the server. A save names the version last seen here of each key it
// writes, so a key another device changed since is refused (Conflict) and nothing is saved.
class RemoteCloudSave final : public CloudSave {
public:
    explicit RemoteCloudSave(RemoteBackend& backend) : backend_(backend) {}

    ServiceTask<std::vector<std::string>> listKeys() override;
    ServiceTask<std::map<std::string, std::string>> load(const std::set<std::string>& keys) override;
    ServiceTask<void> save(const std::map<std::string, CloudValue>& values) override;

private:
    RemoteBackend& backend_;
};

}  // namespace Vellum::Platform::Remote
