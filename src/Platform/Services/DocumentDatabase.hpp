#pragma once

#include "Platform/Services/ServiceTask.hpp"

#include <string>
#include <string_view>

namespace Vellum::Platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

std::string_view toString(DependencyStatus status);

struct DocumentSnapshot {
    std::string collection;
    std::string documentId;
    bool exists = false;
    std::string json;  // the document's fields as a JSON object text; "{}" when absent
};

// A shared, read-only document store.
class DocumentDatabase {
public:
    virtual ~DocumentDatabase() = default;

    // Checks that the store can be used, repairing what it can (a missing table).
    virtual ServiceTask<DependencyStatus> checkAndFixDependencies() = 0;
    // A missing document is not an error: the snapshot says it does not exist.
    virtual ServiceTask<DocumentSnapshot> getDocument(const std::string& collection,
                                                      const std::string& documentId) = 0;
};

}  // namespace Vellum::Platform
