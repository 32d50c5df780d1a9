#include "Server/Sql/ConnectionPool.hpp"

namespace Vellum::Server {

ConnectionPool::ConnectionPool(Dialect dialect, Opener open, std::size_t size, std::chrono::milliseconds waitLimit)
    : dialect_(dialect), open_(std::move(open)), size_(size == 0 ? 1 : size), waitLimit_(waitLimit) {}

ConnectionPool::Lease::~Lease() {
    if (connection_) pool_->giveBack(std::move(connection_));
}

ConnectionPool::Lease ConnectionPool::acquire() {
    std::unique_lock lock(mutex_);
    if (waiters_.empty()) {
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection));
        }
        if (open_count_ < size_) {
            ++open_count_;
            return openNew(lock);
        }
    }
    Waiter waiter;
    waiters_.push_back(&waiter);
    if (!waiter.served.wait_for(lock, waitLimit_, [&waiter] { return waiter.done; })) {
        std::erase(waiters_, &waiter);
        throw SqlError(SqlError::Kind::ConnectionLost, "no database connection became free in time");
    }
    if (waiter.connection) return Lease(*this, std::move(waiter.connection));
    return openNew(lock);  // (the slot was counted for it)
}

ConnectionPool::Lease ConnectionPool::openNew(std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    try {
        return Lease(*this, open_());
    } catch (...) {
        lock.lock();
        freeSlot();
        throw;
    }
}

void ConnectionPool::freeSlot() {
    if (waiters_.empty()) {
        --open_count_;
        return;
    }
    Waiter* next = waiters_.front();
    waiters_.pop_front();
    next->mayOpen = true;
    next->done = true;
    next->served.notify_one();
}

void ConnectionPool::giveBack(std::unique_ptr<SqlConnection> connection) {
    std::lock_guard lock(mutex_);
    if (!connection->healthy()) {
        connection.reset();  // dropped; a fresh one is opened in its place when wanted
        freeSlot();
        return;
    }
    if (waiters_.empty()) {
        idle_.push_back(std::move(connection));
        return;
    }
    Waiter* next = waiters_.front();
    waiters_.pop_front();
    next->connection = std::move(connection);
    next->done = true;
    next->served.notify_one();
}

void ConnectionPool::rollbackQuietly(SqlConnection& connection) {
    try {
        connection.rollback();
    } catch (...) {
        // A connection that cannot roll back is broken; healthy() says so and the pool drops it.
    }
}

}  // namespace Vellum::Server
