#include "Server/Http/Api.hpp"

#include "Server/Http/Requests.hpp"
#include "Server/Store/Refusal.hpp"
#include "Server/Store/Store.hpp"

#include "Platform/Log.hpp"
#include "Platform/Services/Embedded/Sha256.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace Vellum::Server {

namespace {

using nlohmann::json;
using Platform::Log;

constexpr const char* kJson = "application/json";

int statusOf(ServiceErrorCode code) {
    switch (code) {
        case ServiceErrorCode::InvalidArgument: return 400;
        case ServiceErrorCode::NotSignedIn: return 401;
        case ServiceErrorCode::NotFound: return 404;
        case ServiceErrorCode::AlreadyExists:
        case ServiceErrorCode::InsufficientBalance:
        case ServiceErrorCode::LimitExceeded: return 409;
        case ServiceErrorCode::Conflict: return 412;
        case ServiceErrorCode::Unavailable:
        case ServiceErrorCode::NotInitialized: return 503;
        default: return 500;
    }
}

std::string errorBody(ServiceErrorCode code, const std::string& message) {
    return json{{"error", {{"code", errorCodeName(code)}, {"message", message}}}}.dump(
        -1, ' ', false, json::error_handler_t::replace);
}

std::string dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

void answer(httplib::Response& response, int status, const std::string& body) {
    response.status = status;
    response.set_content(body, kJson);
}

void refuse(httplib::Response& response, ServiceErrorCode code, const std::string& message) {
    answer(response, statusOf(code), errorBody(code, message));
}

json sessionJson(const Session& session) {
    return {{"playerId", session.playerId},
            {"accessToken", session.accessToken},
            {"refreshToken", session.refreshToken},
            {"expiresIn", session.expiresIn}};
}

json itemJson(const Item& item) {
    return {{"playerItemId", item.playerItemId},
            {"definitionId", item.definitionId},
            {"instanceData", item.instanceData},
            {"version", item.version}};
}

json balanceJson(const Balance& balance) { return {{"currencyId", balance.currencyId}, {"balance", balance.balance}}; }

// What every handler shares: the refusal and failure answers, and the log line for a
// failure. The line names the call, never a token, a code or a body.
using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

Handler guarded(Handler handler) {
    return [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        try {
            handler(request, response);
        } catch (const Refusal& refusal) {
            refuse(response, refusal.code(), refusal.message());
        } catch (const json::exception& error) {
            refuse(response, ServiceErrorCode::InvalidArgument, std::string("malformed request: ") + error.what());
        } catch (const SqlError& error) {
            Log::error("vellum-server: " + request.method + " " + request.path + " failed in the store: " + error.what());
            if (error.kind() == SqlError::Kind::ConnectionLost || error.kind() == SqlError::Kind::Retry) {
                refuse(response, ServiceErrorCode::Unavailable, "the store is unavailable; try again");
            } else {
                refuse(response, ServiceErrorCode::Internal, "the store failed");
            }
        } catch (const std::exception& error) {
            Log::error("vellum-server: " + request.method + " " + request.path + " failed: " + error.what());
            refuse(response, ServiceErrorCode::Internal, "the server failed");
        }
    };
}

}  // namespace

Api::Api(Store& store, ApiSettings settings)
    : store_(store), settings_(settings), limiter_(settings.ratePerSecond, settings.burst) {}

void Api::install(httplib::Server& server) {
    Store& store = store_;
    // Larger bodies are answered 413 from their Content-Length, before they are read.
    server.set_payload_max_length(settings_.maxBodyBytes);

    // Runs before a body is read: a caller over its rate is turned away cheaply.
    server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        const std::string token = Requests::bearerToken(request);
        const std::string caller =
            token.empty() ? "address:" + request.remote_addr : "token:" + Platform::Embedded::sha256Hex(token);
        if (const auto wait = limiter_.take(caller)) {
            response.set_header("Retry-After", std::to_string(*wait));
            refuse(response, ServiceErrorCode::Unavailable, "too many requests; try again in " + std::to_string(*wait) + " s");
            response.status = 429;
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // httplib's own refusals (no such route, too large, a request it cannot parse) in the
    // protocol's form.
    server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const int status = response.status;
        if (status == 413) {
            // (httplib also refuses a form-encoded body past 8 KiB; the protocol sends JSON only.)
            answer(response, 413, errorBody(ServiceErrorCode::LimitExceeded, "the request is too large (256 KiB at most)"));
        } else if (status == 404) {
            answer(response, 404, errorBody(ServiceErrorCode::NotFound, "no such call"));
        } else if (status < 500) {
            answer(response, status, errorBody(ServiceErrorCode::InvalidArgument, "malformed request"));
        } else {
            answer(response, status, errorBody(ServiceErrorCode::Internal, "the server failed"));
        }
        return httplib::Server::HandlerResponse::Handled;
    }));
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        refuse(response, ServiceErrorCode::Internal, "the server failed");
    });

    const auto player = [&store](const httplib::Request& request) {
        const std::string token = Requests::bearerToken(request);
        if (token.empty()) throw Refusal(ServiceErrorCode::NotSignedIn, "no access token");
        auto id = store.playerOfAccessToken(token);
        if (!id) throw Refusal(ServiceErrorCode::NotSignedIn, "the access token is unknown or expired");
        return *id;
    };
    // The same key and request again answers as the first time; a missing key runs the work.
    const auto once = [&store](const httplib::Request& request, httplib::Response& response, const std::string& playerId,
                               const std::function<StoredAnswer(SqlConnection&)>& work) {
        const std::string key = Requests::idempotencyKey(request);
        StoredAnswer kept;
        if (key.empty()) {
            kept = store.pool().transaction(work);
        } else {
            const std::string hash =
                Platform::Embedded::sha256Hex(request.method + " " + request.path + "\n" + request.body);
            kept = store.idempotent(playerId, key, hash, work);
        }
        answer(response, kept.status, kept.body);
    };

    server.Get("/v1/health", guarded([](const httplib::Request&, httplib::Response& response) {
        answer(response, 200, dump({{"ok", true}, {"version", 1}}));
    }));

    server.Post("/v1/auth/anonymous", guarded([&store](const httplib::Request& request, httplib::Response& response) {
        const auto body = Requests::body(request);
        const Session session = store.signInAnonymously(Requests::text(body, "environment"));
        Log::info("vellum-server: new player " + session.playerId);
        answer(response, 200, dump(sessionJson(session)));
    }));
    server.Post("/v1/auth/refresh", guarded([&store](const httplib::Request& request, httplib::Response& response) {
        const auto body = Requests::body(request);
        answer(response, 200,
               dump(sessionJson(store.refresh(Requests::text(body, "environment"), Requests::text(body, "refreshToken")))));
    }));
    server.Post("/v1/auth/social", guarded([&store](const httplib::Request& request, httplib::Response& response) {
        const auto body = Requests::body(request);
        answer(response, 200,
               dump(sessionJson(
                   store.signInWithSocialToken(Requests::text(body, "environment"), Requests::text(body, "socialToken")))));
    }));
    server.Post("/v1/auth/transfer", guarded([&store](const httplib::Request& request, httplib::Response& response) {
        const auto body = Requests::body(request);
        const Session session =
            store.signInWithTransferCode(Requests::text(body, "environment"), Requests::text(body, "code"));
        Log::info("vellum-server: player " + session.playerId + " continued on another device with a transfer code");
        answer(response, 200, dump(sessionJson(session)));
    }));
    server.Post("/v1/auth/sign-out", guarded([&store, player](const httplib::Request& request, httplib::Response& response) {
        player(request);
        store.signOut(Requests::bearerToken(request));
        answer(response, 200, "{}");
    }));
    server.Post("/v1/transfer-codes", guarded([&store, player](const httplib::Request& request, httplib::Response& response) {
        const auto issued = store.createTransferCode(player(request));
        answer(response, 200, dump({{"code", issued.code}, {"expiresAt", issued.expiresAt}}));
    }));

    server.Get("/v1/balances", guarded([&store, player](const httplib::Request& request, httplib::Response& response) {
        const std::string playerId = player(request);
        const auto start = Requests::queryInteger(request, "start", 0);
        const auto limit = Requests::queryInteger(request, "limit", 20);
        const auto clamp = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -1, 1'000'000)); };
        const BalancePage page = store.balances(playerId, clamp(start), clamp(limit));
        json balances = json::array();
        for (const auto& balance : page.balances) balances.push_back(balanceJson(balance));
        answer(response, 200, dump({{"balances", balances}, {"hasNext", page.hasNext}, {"nextIndex", page.nextIndex}}));
    }));
    const auto balanceChange = [&store, player, once](bool increment) {
        return guarded([&store, player, once, increment](const httplib::Request& request, httplib::Response& response) {
            const std::string playerId = player(request);
            const auto body = Requests::body(request);
            const auto found = body.find("amount");
            if (found == body.end()) throw Refusal(ServiceErrorCode::InvalidArgument, "\"amount\" is missing");
            const std::int64_t amount = Requests::integer(*found, "the amount");
            const std::string currencyId = request.matches[1];
            once(request, response, playerId, [&](SqlConnection& db) {
                return StoredAnswer{200, dump(balanceJson(store.changeBalance(db, playerId, currencyId, amount, increment)))};
            });
        });
    };
    server.Post(R"(/v1/balances/([^/]+)/increment)", balanceChange(true));
    server.Post(R"(/v1/balances/([^/]+)/decrement)", balanceChange(false));

    server.Post("/v1/inventory/query", guarded([&store, player](const httplib::Request& request, httplib::Response& response) {
        const std::string playerId = player(request);
        const auto body = Requests::body(request);
        const auto cursor = Requests::optionalInteger(body, "cursor").value_or(0);
        const auto limit = Requests::optionalInteger(body, "limit").value_or(20);
        const ItemPage page = store.items(playerId, Requests::textList(body, "definitionIds"), cursor,
                                          static_cast<int>(std::clamp<std::int64_t>(limit, -1, 1'000'000)));
        json items = json::array();
        for (const auto& item : page.items) items.push_back(itemJson(item));
        answer(response, 200, dump({{"items", items}, {"hasNext", page.hasNext}, {"nextCursor", page.nextCursor}}));
    }));
    server.Post("/v1/inventory", guarded([&store, player, once](const httplib::Request& request, httplib::Response& response) {
        const std::string playerId = player(request);
        const auto body = Requests::body(request);
        const std::string definitionId = Requests::text(body, "definitionId");
        const std::string playerItemId = Requests::text(body, "playerItemId");
        const auto data = body.find("instanceData");
        const TextMap instanceData = data == body.end() ? TextMap{} : Requests::textMap(*data, "the instance data");
        once(request, response, playerId, [&](SqlConnection& db) {
            return StoredAnswer{201, dump(itemJson(store.addItem(db, playerId, definitionId, playerItemId, instanceData)))};
        });
    }));
    server.Put(R"(/v1/inventory/([^/]+))", guarded([&store, player](const httplib::Request& request, httplib::Response& response) {
        const std::string playerId = player(request);
        const auto body = Requests::body(request);
        const auto data = body.find("instanceData");
        if (data == body.end()) throw Refusal(ServiceErrorCode::InvalidArgument, "\"instanceData\" is missing");
        const Item item = store.updateItem(playerId, request.matches[1], Requests::textMap(*data, "the instance data"),
                                           Requests::optionalInteger(body, "version"));
        answer(response, 200, dump(itemJson(item)));
    }));
    server.Delete(R"(/v1/inventory/([^/]+))", guarded([&store, player](const httplib::Request& request, httplib::Response& response) {
        const std::string playerId = player(request);
        store.deleteItem(playerId, request.matches[1], Requests::optionalQueryInteger(request, "version"));
        answer(response, 200, "{}");
    }));

    server.Get("/v1/cloud/keys", guarded([&store, player](const httplib::Request& request, httplib::Response& response) {
        answer(response, 200, dump({{"keys", store.cloudKeys(player(request))}}));
    }));
    server.Post("/v1/cloud/load", guarded([&store, player](const httplib::Request& request, httplib::Response& response) {
        const std::string playerId = player(request);
        const auto body = Requests::body(request);
        const auto list = Requests::textList(body, "keys");
        const CloudLoad loaded = store.cloudLoad(playerId, std::set<std::string>(list.begin(), list.end()));
        answer(response, 200, dump({{"values", loaded.values}, {"versions", loaded.versions}}));
    }));
    server.Post("/v1/cloud/save", guarded([&store, player](const httplib::Request& request, httplib::Response& response) {
        const std::string playerId = player(request);
        const auto body = Requests::body(request);
        const auto values = body.find("values");
        if (values == body.end() || !values->is_object()) {
            throw Refusal(ServiceErrorCode::InvalidArgument, "\"values\" must be an object");
        }
        std::map<std::string, CloudValue> toSave;
        for (const auto& [key, value] : values->items()) {
            if (value.is_string()) {
                toSave.emplace(key, value.get<std::string>());
            } else {
                toSave.emplace(key, Requests::textMap(value, "a saved value"));
            }
        }
        std::map<std::string, std::int64_t> versions;
        const auto named = body.find("versions");
        if (named != body.end() && !named->is_null()) {
            if (!named->is_object()) throw Refusal(ServiceErrorCode::InvalidArgument, "\"versions\" must be an object");
            for (const auto& [key, version] : named->items()) versions.emplace(key, Requests::integer(version, "a version"));
        }
        answer(response, 200, dump({{"versions", store.cloudSave(playerId, toSave, versions)}}));
    }));

    // The documents are shared and read-only: they need no session (the game reads them
    // early), though a client may send its token.
    server.Get(R"(/v1/documents/([^/]+)/([^/]+))", guarded([&store](const httplib::Request& request, httplib::Response& response) {
        const Document document = store.document(request.matches[1], request.matches[2]);
        answer(response, 200, dump({{"exists", document.exists}, {"json", document.json}}));
    }));
}

}  // namespace Vellum::Server
