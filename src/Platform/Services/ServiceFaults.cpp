/*
 * Keeps one entry of latency and planned failures per call kind, which tests fill in and each
 * starting call reads through take().
 */
#include "Platform/Services/ServiceFaults.hpp"

#include <algorithm>
#include <utility>

namespace Vellum::Platform {

std::optional<CallKind> callKindNamed(std::string_view name) {
    // The index found is cast straight to CallKind, so the names must stand in enumerator order:
    // "SignIn" at index 1 becomes CallKind::SignIn.
    static constexpr std::string_view kNames[kCallKindCount] = {
        "Initialize",      "SignIn",         "GetBalances",         "IncrementBalance",    "DecrementBalance",
        "GetInventory",    "AddInventoryItem", "UpdateInventoryItem", "DeleteInventoryItem", "CloudListKeys",
        "CloudLoad",       "CloudSave",      "DocumentCheck",       "DocumentRead",        "SocialLogin",
        "PlatformAuthenticate", "PlatformSignIn", "AdsInitialize",   "AdLoad",              "AdShow",
        "BannerLoad",      "SaveFileExport", "SaveFileImport",      "ApplyOperation",
    };
    for (std::size_t i = 0; i < kCallKindCount; ++i) {
        if (kNames[i] == name) return static_cast<CallKind>(i);
    }
    return std::nullopt;
}

void ServiceFaults::setLatency(CallKind kind, int frames) {
    entries_[static_cast<std::size_t>(kind)].latencyFrames = std::max(0, frames);
}

void ServiceFaults::failNext(CallKind kind, int count, std::string message, ServiceErrorCode code) {
    auto& entry = entries_[static_cast<std::size_t>(kind)];
    entry.failuresLeft = std::max(0, count);
    entry.message = std::move(message);
    // None would mean no error, so a planned failure given that code reports Injected instead.
    entry.code = code == ServiceErrorCode::None ? ServiceErrorCode::Injected : code;
}

void ServiceFaults::clear() { entries_ = {}; }

// Latency stays until changed or cleared, while failures run out: after a count of 2, two calls
// fail and the third gets a plan with latency alone.
ServiceFaults::Plan ServiceFaults::take(CallKind kind) {
    auto& entry = entries_[static_cast<std::size_t>(kind)];
    Plan plan;
    plan.latencyFrames = entry.latencyFrames;
    if (entry.failuresLeft > 0) {
        --entry.failuresLeft;
        plan.failure = entry.message;
        plan.failureCode = entry.code;
    }
    return plan;
}

}  // namespace Vellum::Platform
