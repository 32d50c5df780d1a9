#pragma once

#include "Platform/Services/ServiceTask.hpp"

#include <string>

namespace Vellum::Platform {

struct InitializationOptions {
    std::string environmentName;  // e.g. "testers"
};

enum class ServicesState { Uninitialized, Initializing, Initialized, Failed };

// The hosted services as a whole: they must be initialised before anyone signs in.
class ServicesCore {
public:
    virtual ~ServicesCore() = default;

    // Opens the backend for the given environment. Completes (successfully or not) on a
    // later frame; initialising again once initialised succeeds at once on the next frame.
    virtual ServiceTask<void> initialize(const InitializationOptions& options) = 0;
    virtual ServicesState state() const = 0;
    // The environment of the last successful initialisation, empty before.
    virtual std::string environmentName() const = 0;
};

}  // namespace Vellum::Platform
