#include "Server/Sql/ConnectionPool.hpp"

namespace Vellum::Server {

ConnectionPool::ConnectionPool(Dialect dialect, Opener open, std::size_t size, std::chrono::milliseconds waitLimit)
    : dialect_(dialect), open_(std::move(open)), size_(size == 0 ? 1 : size), waitLimit_(waitLimit) {}

ConnectionPool::Lease::~Lease() {
    if (connection_) pool_->giveBack(std::move(connection_));
}

ConnectionPool::Lease ConnectionPool::acquire() {
    std::unique_lock lock(mutex_);
    const bool freed = freed_.wait_for(lock, waitLimit_, [this] { return !idle_.empty() || open_count_ < size_; });
    if (!freed) throw SqlError(SqlError::Kind::ConnectionLost, "no database connection became free in time");
    if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection));
    }
    ++open_count_;
    lock.unlock();
    try {
        return Lease(*this, open_());
    } catch (...) {
        lock.lock();
        --open_count_;
        freed_.notify_one();
        throw;
    }
}

void ConnectionPool::giveBack(std::unique_ptr<SqlConnection> connection) {
    std::lock_guard lock(mutex_);
    if (connection->healthy()) {
        idle_.push_back(std::move(connection));
    } else {
        --open_count_;  // dropped; the next acquire opens a fresh one
    }
    freed_.notify_one();
}

void ConnectionPool::rollbackQuietly(SqlConnection& connection) {
    try {
        connection.rollback();
    } catch (...) {
        // A connection that cannot roll back is broken; healthy() says so and the pool drops it.
    }
}

}  // namespace Vellum::Server
