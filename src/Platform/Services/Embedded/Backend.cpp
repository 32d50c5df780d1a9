#include "Platform/Services/Embedded/Backend.hpp"

#include "Platform/Services/Embedded/Sqlite.hpp"
#include "Platform/Web/BrowserStorage.hpp"

namespace Vellum::Platform::Embedded {

SqliteConnection& WorkerContext::db() const {
    if (!connection_) {
        throw ServiceFailure(ServiceErrorCode::NotInitialized, "the services are not initialised");
    }
    return *connection_;
}

Backend::Backend(MainThreadQueue& queue, ServiceFaults& faults, std::shared_ptr<HubState> state,
                 std::chrono::milliseconds quietCheckpoint)
    : queue_(queue), faults_(faults), state_(std::move(state)), quietCheckpoint_(quietCheckpoint) {}

Backend::~Backend() {
    // Jobs still queued may arm a quiet checkpoint through noteWrites, so they have to finish
    // before the cancel below; otherwise one could be armed after it.
    executor_.waitIdle();
    // Closing the connection copies the log into the file anyway; no checkpoint may run then.
    executor_.cancelQuiet();
    executor_.waitIdle();
    // The connection is the worker's; with the worker idle nothing else can use it.
    connection_.reset();
}

void Backend::post(std::function<void(WorkerContext&)> job) {
    std::unique_ptr<SqliteConnection>* connection = &connection_;
    executor_.post([connection, job = std::move(job)] {
        // WorkerContext keeps a reference to the id, so this needs a named string that lives as
        // long as the context. Posted jobs act for no player.
        const std::string noPlayer;
        WorkerContext context(*connection, noPlayer);
        try {
            job(context);
        } catch (const std::exception& e) {
            Log::error(std::string("Services: background work failed: ") + e.what());
        }
    });
}

void Backend::checkpointSoon() {
    std::unique_ptr<SqliteConnection>* connection = &connection_;
    executor_.post([connection] { checkpoint(*connection); });
}

void Backend::noteWrites() {
    if (!connection_) return;
    const std::int64_t writes = connection_->totalChanges();
    if (writes == writesSeen_) return;
    writesSeen_ = writes;
    Web::noteStorageWrites();  // the browser build copies the commit into the browser's storage
    std::unique_ptr<SqliteConnection>* connection = &connection_;
    executor_.whenQuiet(quietCheckpoint_, [connection] { checkpoint(*connection); });
}

void Backend::checkpoint(std::unique_ptr<SqliteConnection>& connection) {
    if (!connection) return;
    try {
        connection->checkpoint();
        Web::noteStorageWrites();
    } catch (const std::exception& e) {
        // Nothing is lost: the commits stay in the log, and the next checkpoint takes them.
        Log::error(std::string("Services: cannot copy the write-ahead log into the database: ") + e.what());
    }
}

// Call this only from inside a catch handler, as execute does: the bare throw rethrows the
// exception being handled, and with none active it would end the program. The specific types are
// caught before std::exception so that their own code and message survive.
ServiceError Backend::describeCurrentException() {
    try {
        throw;
    } catch (const ServiceFailure& failure) {
        return failure.error();
    } catch (const SqliteError& e) {
        return ServiceError{ServiceErrorCode::Unavailable, std::string("the database failed: ") + e.what()};
    } catch (const std::exception& e) {
        return ServiceError{ServiceErrorCode::Internal, e.what()};
    } catch (...) {
        return ServiceError{ServiceErrorCode::Internal, "unknown error"};
    }
}

}  // namespace Vellum::Platform::Embedded
