/*
 * Reads JSON documents, addressed by collection and document id, and makes sure their table
 * exists. Both methods run on the backend's worker. The dependency check has open access and can
 * report a database that is not open, while a read needs initialised services. Neither query
 * involves a player id, so the documents are the same for every player.
 */
#include "Platform/Services/Embedded/EmbeddedDocuments.hpp"

#include "Platform/Services/Embedded/Backend.hpp"
#include "Platform/Services/Embedded/Schema.hpp"
#include "Platform/Services/Embedded/Sqlite.hpp"

namespace Vellum::Platform::Embedded {

namespace {

// In bytes, and applied to the collection and the document id separately.
constexpr std::size_t kMaxNameLength = 1500;

}  // namespace

ServiceTask<DependencyStatus> EmbeddedDocuments::checkAndFixDependencies() {
    return backend_.call<DependencyStatus>(
        CallKind::DocumentCheck, "Document database: dependency check", Access::Open, [](WorkerContext& context) {
            // A status and not a failure, so the check may be called before initialisation.
            if (!context.hasDb()) return DependencyStatus::UnavailableMissing;
            auto& db = context.db();
            // The inner scope lets go of the query before the schema is changed below.
            bool present = false;
            {
                auto query = db.cached("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'documents'");
                present = query->step();
            }
            if (!present) {
                // An older schema lacks the table (migrating brings it); a damaged one gets
                // it back with the test document.
                migrateSchema(db);
                Transaction transaction(db);
                // IF NOT EXISTS and OR IGNORE make this do nothing when the migration has already
                // brought the table and the test document.
                db.exec(
                    "CREATE TABLE IF NOT EXISTS documents (collection TEXT NOT NULL, document_id TEXT NOT NULL,"
                    " fields TEXT NOT NULL, PRIMARY KEY (collection, document_id)) WITHOUT ROWID;"
                    "INSERT OR IGNORE INTO documents (collection, document_id, fields) VALUES"
                    " ('test', 'testConnect', '{\"connected\":true,\"message\":\"local document store\"}');");
                transaction.commit();
                Log::info("Document database: the documents table was missing and has been rebuilt");
            }
            return DependencyStatus::Available;
        });
}

ServiceTask<DocumentSnapshot> EmbeddedDocuments::getDocument(const std::string& collection,
                                                            const std::string& documentId) {
    return backend_.call<DocumentSnapshot>(
        CallKind::DocumentRead, "Document database: read " + collection + "/" + documentId, Access::Initialized,
        [=](WorkerContext& context) {
            // A slash is refused inside a name because it separates the two: "a/b" with "c" and
            // "a" with "b/c" would both read as "a/b/c".
            if (collection.empty() || documentId.empty() || collection.size() > kMaxNameLength ||
                documentId.size() > kMaxNameLength || collection.find('/') != std::string::npos ||
                documentId.find('/') != std::string::npos) {
                throw ServiceFailure(ServiceErrorCode::InvalidArgument, "a collection or document name is malformed");
            }
            auto query = context.db().cached(
                "SELECT fields FROM documents WHERE collection = ?1 AND document_id = ?2");
            query->bind(1, collection).bind(2, documentId);
            // A missing document is no failure: it comes back with exists false and an empty JSON
            // object, so the text parses either way.
            DocumentSnapshot snapshot{collection, documentId, false, "{}"};
            if (query->step()) {
                snapshot.exists = true;
                snapshot.json = query->columnText(0);
            }
            return snapshot;
        });
}

}  // namespace Vellum::Platform::Embedded
