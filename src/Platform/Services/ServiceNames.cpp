/*
 * Turns service status and error enums into fixed text, with the overload picked by the argument's
 * type. Each result views a string literal, so it stays valid for the whole run and the caller
 * owns nothing. A value outside the listed cases, such as one cast from an integer, gets a
 * catch-all name instead of an exception.
 */
#include "Platform/Services/DocumentDatabase.hpp"
#include "Platform/Services/VideoAds.hpp"

namespace Vellum::Platform {

std::string_view toString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only when no case matches; without a default label, compilers can warn about an
    // enumerator that has no case.
    return "UnavailableOther";
}

std::string_view toString(AdsInitializationError error) {
    switch (error) {
        case AdsInitializationError::Unknown: return "UNKNOWN";
        case AdsInitializationError::InternalError: return "INTERNAL_ERROR";
        case AdsInitializationError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdsInitializationError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
    }
    return "UNKNOWN";
}

std::string_view toString(AdLoadError error) {
    switch (error) {
        case AdLoadError::Unknown: return "UNKNOWN";
        // The text is not always the enumerator in capitals: Initialize gives INITIALIZE_FAILED
        // and Internal gives INTERNAL_ERROR, so it cannot be derived from the enumerator's name.
        case AdLoadError::Initialize: return "INITIALIZE_FAILED";
        case AdLoadError::Internal: return "INTERNAL_ERROR";
        case AdLoadError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdLoadError::NoFill: return "NO_FILL";
        case AdLoadError::Timeout: return "TIMEOUT";
    }
    return "UNKNOWN";
}

std::string_view toString(AdShowError error) {
    switch (error) {
        case AdShowError::Unknown: return "UNKNOWN";
        case AdShowError::NotInitialized: return "NOT_INITIALIZED";
        case AdShowError::NotReady: return "NOT_READY";
        case AdShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
        case AdShowError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdShowError::NoConnection: return "NO_CONNECTION";
        case AdShowError::AlreadyShowing: return "ALREADY_SHOWING";
        case AdShowError::InternalError: return "INTERNAL_ERROR";
    }
    // Unrecognised values share this text with Unknown, so the text alone cannot tell them apart.
    return "UNKNOWN";
}

}  // namespace Vellum::Platform
