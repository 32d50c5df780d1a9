/*
 * Declares the document store that answers from the server; both calls return tasks that run
 * through the backend it refers to.
 */
#pragma once

#include "Platform/Services/DocumentDatabase.hpp"

namespace Vellum::Platform::Remote {

class RemoteBackend;

// The shared document store, read from the server.
class RemoteDocuments final : public DocumentDatabase {
public:
    explicit RemoteDocuments(RemoteBackend& backend) : backend_(backend) {}

    ServiceTask<DependencyStatus> checkAndFixDependencies() override;
    ServiceTask<DocumentSnapshot> getDocument(const std::string& collection, const std::string& documentId) override;

private:
    // Held by reference and not owned, so the backend has to outlive this object.
    RemoteBackend& backend_;
};

}  // namespace Vellum::Platform::Remote
