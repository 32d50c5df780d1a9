/*
 * Brings the services up by opening and preparing the SQLite database on the worker. The call
 * first records the attempt in the shared state, then the worker lambda opens the file and puts
 * the connection in the context's slot, and one of two callbacks sets the final state. A repeated
 * call for the same environment finds the connection in place and succeeds without opening it
 * again.
 */
#include "Platform/Services/Embedded/EmbeddedCore.hpp"

#include "Platform/Services/Embedded/Backend.hpp"
#include "Platform/Services/Embedded/PrivateFiles.hpp"
#include "Platform/Services/Embedded/Schema.hpp"
#include "Platform/Services/Embedded/Sqlite.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace Vellum::Platform::Embedded {

namespace {

// At most 64 bytes; "dev-2" passes, "" and "dev 2" do not.
bool validEnvironmentName(const std::string& name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '-' || c == '_';
    });
}

// First column of the first row, or empty text when there is no row, so a comparison with an
// expected word also fails when SQLite answers nothing.
std::string singleText(SqliteConnection& db, const char* sql) {
    auto statement = db.prepare(sql);
    return statement.step() ? statement.columnText(0) : std::string();
}

// Opens and checks the file; throws on any problem, leaving the file as it was.
std::unique_ptr<SqliteConnection> openDatabase(const std::filesystem::path& dir,
                                               const std::filesystem::path& path, bool sync) {
    // Directory and file are dealt with before SQLite opens the path, so their permissions are
    // settled before any data is written.
    if (auto error = ensurePrivateDirectory(dir)) throw ServiceFailure(ServiceErrorCode::Unavailable, *error);
    if (auto error = ensurePrivateFile(path)) throw ServiceFailure(ServiceErrorCode::Unavailable, *error);
    auto db = std::make_unique<SqliteConnection>(path);
    if (singleText(*db, "PRAGMA journal_mode = WAL") != "wal") {
        throw ServiceFailure(ServiceErrorCode::Unavailable, "cannot switch " + path.string() + " to WAL mode");
    }
    // In WAL mode FULL syncs the log at every commit; NORMAL is faster, but a power cut may lose
    // the latest commits.
    db->exec(sync ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
    // SQLite keeps this setting per connection, so it must be set at every opening.
    db->exec("PRAGMA foreign_keys = ON");
    // Runs before the migration, so a damaged file is not altered further. Only the first problem
    // found goes into the message.
    const std::string check = singleText(*db, "PRAGMA quick_check");
    if (check != "ok") {
        throw ServiceFailure(ServiceErrorCode::Unavailable, "the database " + path.string() + " is damaged: " + check);
    }
    migrateSchema(*db);
    // SQLite gives its side files the database's mode; make sure of it all the same.
    for (const char* suffix : {"-wal", "-shm"}) {
        // Appending with += adds no separator: "services.db" becomes "services.db-wal", where /=
        // would name a file below it.
        std::filesystem::path side = path;
        side += suffix;
        // Through a descriptor opened without following a link: never the mode of a planted target.
        const int fd = ::open(side.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        // A side file that does not exist, or is a symbolic link, is skipped.
        if (fd < 0) continue;
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    // Reached only when every step passed; a throw above closes the connection and leaves the slot
    // empty, so a later call starts afresh.
    return db;
}

}  // namespace

EmbeddedCore::EmbeddedCore(Backend& backend, std::filesystem::path dataDirectory, bool syncEveryCommit)
    : backend_(backend), dataDirectory_(std::move(dataDirectory)), syncEveryCommit_(syncEveryCommit) {}

ServiceTask<void> EmbeddedCore::initialize(const InitializationOptions& options) {
    auto& state = backend_.state();
    // A refusal is decided here, against the state at the time of the call, but thrown in the
    // worker lambda, so the caller meets it through the task. Once initialised for "dev", a call
    // for "dev" succeeds and one for "prod" is refused.
    std::optional<ServiceError> refused;
    if (!validEnvironmentName(options.environmentName)) {
        refused = ServiceError{ServiceErrorCode::InvalidArgument,
                               "the environment name must be 1 to 64 letters, digits, '-' or '_'"};
    } else if ((state.coreState == ServicesState::Initialized || state.coreState == ServicesState::Initializing) &&
               state.environment != options.environmentName) {
        refused = ServiceError{ServiceErrorCode::InvalidArgument,
                               "the services are already initialised for the environment \"" + state.environment + "\""};
    }
    // Set before the work is handed over, so state() shows the attempt at once.
    if (!refused && state.coreState != ServicesState::Initialized) {
        state.coreState = ServicesState::Initializing;
        state.environment = options.environmentName;
    }

    // Local copies keep the lambda from capturing this object through its members.
    const auto dir = dataDirectory_;
    const auto path = databasePath();
    const bool sync = syncEveryCommit_;
    const std::string environment = options.environmentName;
    auto shared = backend_.sharedState();
    return backend_.call<void>(
        CallKind::Initialize, "Services: initialisation", Access::Open,
        [=](WorkerContext& context) {
            if (refused) throw ServiceFailure(refused->code, refused->message);
            if (!context.hasDb()) context.slot() = openDatabase(dir, path, sync);
            return true;
        },
        [shared, environment, path](const bool&) {
            // Of two accepted calls that overlap, only the first to finish writes the log line.
            if (shared->coreState != ServicesState::Initialized) {
                Log::info("Services: database ready at " + path.string() + " (environment " + environment + ")");
            }
            shared->coreState = ServicesState::Initialized;
            shared->environment = environment;
        },
        [shared](const ServiceError&) {
            if (shared->coreState == ServicesState::Initializing) shared->coreState = ServicesState::Failed;
        });
}

ServicesState EmbeddedCore::state() const { return backend_.state().coreState; }

// The name of a pending or failed attempt is not given out; the result is then empty.
std::string EmbeddedCore::environmentName() const {
    return backend_.state().coreState == ServicesState::Initialized ? backend_.state().environment : std::string();
}

}  // namespace Vellum::Platform::Embedded
