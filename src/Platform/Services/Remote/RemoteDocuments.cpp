/*
 * Reads single documents from the server and reports whether the document store can be reached.
 * Both methods hand a lambda to the backend, which runs it with the HTTP session and gives its
 * result to the returned task. Names are checked inside that work, so a malformed one ends as a
 * failed task and sends no request.
 */
#include "Platform/Services/Remote/RemoteDocuments.hpp"

#include "Platform/Services/Remote/Answers.hpp"
#include "Platform/Services/Remote/RemoteBackend.hpp"

namespace Vellum::Platform::Remote {

namespace {

constexpr std::size_t kMaxNameLength = 1500;

}  // namespace

ServiceTask<DependencyStatus> RemoteDocuments::checkAndFixDependencies() {
    // Read here on the main thread and captured by value, since the lambda runs on the worker.
    const bool initialised = backend_.state().coreState == ServicesState::Initialized;
    return backend_.call<DependencyStatus>(
        CallKind::DocumentCheck, "Document database: dependency check", Access::Open,
        [initialised](RemoteContext& context) {
            // Without initialisation the answer is a status, not an error, and the server is not
            // asked.
            if (!initialised) return DependencyStatus::UnavailableMissing;
            // The server keeps its own tables; here there is only whether it answers.
            HttpCall health;
            health.path = "/v1/health";
            health.authorized = false;
            const auto answer = context.http().send(health);
            return answer.value("ok", false) == true ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
        });
}

ServiceTask<DocumentSnapshot> RemoteDocuments::getDocument(const std::string& collection,
                                                          const std::string& documentId) {
    return backend_.call<DocumentSnapshot>(
        CallKind::DocumentRead, "Document database: read " + collection + "/" + documentId, Access::Initialized,
        [=](RemoteContext& context) {
            // The names become two path segments, so an empty one or a '/' would address another
            // route. The length is counted in bytes, before encoding.
            if (collection.empty() || documentId.empty() || collection.size() > kMaxNameLength ||
                documentId.size() > kMaxNameLength || collection.find('/') != std::string::npos ||
                documentId.find('/') != std::string::npos) {
                throw ServiceFailure(ServiceErrorCode::InvalidArgument, "a collection or document name is malformed");
            }
            HttpCall call;
            call.path = "/v1/documents/" + encodePathSegment(collection) + "/" + encodePathSegment(documentId);
            const auto answer = context.http().send(call);
            // A document that does not exist is a normal result: exists is false and the JSON
            // stays "{}".
            DocumentSnapshot snapshot{collection, documentId, Answers::boolean(answer, "exists"), "{}"};
            if (snapshot.exists) {
                // The server may give the document as a JSON object, which is turned back into
                // text, or as text already.
                const auto& fields = Answers::field(answer, "json");
                snapshot.json = fields.is_object() ? fields.dump() : Answers::text(answer, "json");
            }
            return snapshot;
        });
}

}  // namespace Vellum::Platform::Remote
