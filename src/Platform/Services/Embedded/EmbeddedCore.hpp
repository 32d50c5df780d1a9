#pragma once

#include "Platform/Services/ServicesCore.hpp"

#include <filesystem>

namespace Vellum::Platform::Embedded {

class Backend;

// Initialisation opens (creating when missing) the database in the data directory, owner-only,
// in WAL mode, and brings its schema up to date.
class EmbeddedCore final : public ServicesCore {
public:
    EmbeddedCore(Backend& backend, std::filesystem::path dataDirectory, bool syncEveryCommit);

    ServiceTask<void> initialize(const InitializationOptions& options) override;
    ServicesState state() const override;
    std::string environmentName() const override;

    std::filesystem::path databasePath() const { return dataDirectory_ / "services.db"; }

private:
    Backend& backend_;
    std::filesystem::path dataDirectory_;
    bool syncEveryCommit_;
};

}  // namespace Vellum::Platform::Embedded
