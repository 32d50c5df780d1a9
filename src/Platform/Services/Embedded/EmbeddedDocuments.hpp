#pragma once

#include "Platform/Services/DocumentDatabase.hpp"

namespace Vellum::Platform::Embedded {

class Backend;

// The shared document store: a table of the same database, readable by everyone.
class EmbeddedDocuments final : public DocumentDatabase {
public:
    explicit EmbeddedDocuments(Backend& backend) : backend_(backend) {}

    ServiceTask<DependencyStatus> checkAndFixDependencies() override;
    ServiceTask<DocumentSnapshot> getDocument(const std::string& collection, const std::string& documentId) override;

private:
    Backend& backend_;
};

}  // namespace Vellum::Platform::Embedded
