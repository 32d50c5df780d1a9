#pragma once

#include "Platform/Services/ServiceTask.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Vellum::Platform {

// The kinds of service call whose timing and failure tests can arrange.
enum class CallKind {
    Initialize,
    SignIn,
    GetBalances,
    IncrementBalance,
    DecrementBalance,
    GetInventory,
    AddInventoryItem,
    UpdateInventoryItem,
    DeleteInventoryItem,
    CloudListKeys,
    CloudLoad,
    CloudSave,
    DocumentCheck,
    DocumentRead,
    SocialLogin,
    PlatformAuthenticate,
    PlatformSignIn,
    AdsInitialize,
    AdLoad,
    AdShow,
    BannerLoad,
    SaveFileExport,
    SaveFileImport,
    ApplyOperation,
};
inline constexpr std::size_t kCallKindCount = static_cast<std::size_t>(CallKind::ApplyOperation) + 1;

// The kind spelled as its enumerator ("ApplyOperation", "DecrementBalance", ...), for scripts.
std::optional<CallKind> callKindNamed(std::string_view name);

// Fault injection: extra frames of latency per call kind, and failing the next N calls of
// a kind with a given message. A failed call does nothing but report the error.
// Main thread only.
class ServiceFaults {
public:
    struct Plan {
        int latencyFrames = 0;
        std::optional<std::string> failure;  // the message of an injected failure
        ServiceErrorCode failureCode = ServiceErrorCode::Injected;
    };

    void setLatency(CallKind kind, int frames);
    // The next `count` calls of the kind fail with the message (and, for service tasks, the code).
    void failNext(CallKind kind, int count, std::string message,
                  ServiceErrorCode code = ServiceErrorCode::Injected);
    void clear();

    // Called by the services as each call starts: consumes one planned failure.
    Plan take(CallKind kind);

private:
    struct Entry {
        int latencyFrames = 0;
        int failuresLeft = 0;
        std::string message;
        ServiceErrorCode code = ServiceErrorCode::Injected;
    };
    std::array<Entry, kCallKindCount> entries_{};
};

}  // namespace Vellum::Platform
