#pragma once

#include "Platform/Services/ServicesCore.hpp"

namespace Vellum::Platform::Remote {

class RemoteBackend;

// Initialisation checks that the server answers (its health call) for the environment.
class RemoteCore final : public ServicesCore {
public:
    explicit RemoteCore(RemoteBackend& backend) : backend_(backend) {}

    ServiceTask<void> initialize(const InitializationOptions& options) override;
    ServicesState state() const override;
    std::string environmentName() const override;

private:
    RemoteBackend& backend_;
};

}  // namespace Vellum::Platform::Remote
