#include "Server/Http/Requests.hpp"
#include "Server/Http/Routes.hpp"
#include "Server/Store/Refusal.hpp"

#include "Platform/Services/Embedded/Sha256.hpp"

#include "Server/Http/Message.hpp"

namespace Vellum::Server::Routes {

std::string signedInPlayer(Store& store, const Http::Request& request) {
    const std::string token = Requests::bearerToken(request);
    if (token.empty()) throw Refusal(ServiceErrorCode::NotSignedIn, "no access token");
    auto id = store.playerOfAccessToken(token);
    if (!id) throw Refusal(ServiceErrorCode::NotSignedIn, "the access token is unknown or expired");
    return *id;
}

// The same key and request again answers as the first time; a missing key runs the work.
void answerOnce(Store& store, const Http::Request& request, Http::Response& response,
                const std::string& playerId, const std::function<StoredAnswer(SqlConnection&)>& work) {
    const std::string key = Requests::idempotencyKey(request);
    StoredAnswer kept;
    if (key.empty()) {
        kept = store.pool().transaction(work);
    } else {
        const std::string hash = Platform::Embedded::sha256Hex(request.method + " " + request.path + "\n" + request.body);
        kept = store.idempotent(playerId, key, hash, work);
    }
    response.status = kept.status;
    response.setContent(kept.body, "application/json");
}

}  // namespace Vellum::Server::Routes
