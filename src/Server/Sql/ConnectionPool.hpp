#pragma once

#include "Server/Sql/SqlConnection.hpp"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace Vellum::Server {

// Connections shared by the server's request threads: at most `size` open at once, opened
// when first needed, a broken one dropped and replaced by the next acquire. Threads that wait
// for one are served in the order they came: a connection given back goes to the longest
// waiting, never to a newcomer.
class ConnectionPool {
public:
    using Opener = std::function<std::unique_ptr<SqlConnection>()>;

    ConnectionPool(Dialect dialect, Opener open, std::size_t size,
                   std::chrono::milliseconds waitLimit = std::chrono::seconds(10));
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        ~Lease();
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        SqlConnection& operator*() const { return *connection_; }
        SqlConnection* operator->() const { return connection_.get(); }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<SqlConnection> connection_;
    };

    // Waits for a free connection; throws SqlError (ConnectionLost) when none frees up in time
    // or a new one cannot be opened.
    Lease acquire();
    Dialect dialect() const { return dialect_; }
    // Threads waiting for a connection now.
    std::size_t waiting() {
        std::lock_guard lock(mutex_);
        return waiters_.size();
    }

    // Runs `work(connection)` in one transaction: committed when it returns, rolled back when
    // it throws. A serialization failure or deadlock runs it again, a few times.
    template <class Work>
    auto transaction(Work&& work) -> std::invoke_result_t<Work&, SqlConnection&>;

    // One statement on its own (it is its own transaction): a read needs no BEGIN and COMMIT.
    SqlRows single(std::string_view sql, const SqlParams& params = {}) {
        Lease lease = acquire();
        return lease->exec(sql, params);
    }

private:
    // A thread waiting for a connection: handed one, or the right to open one.
    struct Waiter {
        std::condition_variable served;
        std::unique_ptr<SqlConnection> connection;
        bool mayOpen = false;
        bool done = false;
    };

    void giveBack(std::unique_ptr<SqlConnection> connection);
    Lease openNew(std::unique_lock<std::mutex>& lock);
    // The slot of a connection that went (dropped, or never opened): the first waiter opens one.
    void freeSlot();
    static void rollbackQuietly(SqlConnection& connection);

    Dialect dialect_;
    Opener open_;
    std::size_t size_;
    std::chrono::milliseconds waitLimit_;
    std::mutex mutex_;
    std::deque<Waiter*> waiters_;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
    std::size_t open_count_ = 0;
};

template <class Work>
auto ConnectionPool::transaction(Work&& work) -> std::invoke_result_t<Work&, SqlConnection&> {
    constexpr int kAttempts = 5;
    Lease lease = acquire();
    for (int attempt = 1;; ++attempt) {
        lease->begin();
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Work&, SqlConnection&>>) {
                work(*lease);
                lease->commit();
                return;
            } else {
                auto result = work(*lease);
                lease->commit();
                return result;
            }
        } catch (const SqlError& error) {
            rollbackQuietly(*lease);
            if (error.kind() != SqlError::Kind::Retry || attempt == kAttempts) throw;
        } catch (...) {
            rollbackQuietly(*lease);
            throw;
        }
    }
}

}  // namespace Vellum::Server
