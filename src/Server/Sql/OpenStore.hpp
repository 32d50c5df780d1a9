#pragma once

#include "Server/Sql/ConnectionPool.hpp"

#include <cstddef>
#include <memory>
#include <string>

namespace Vellum::Server {

// Opens the store named on the command line, "sqlite:PATH" or "postgresql://...", and brings
// its schema up to date. PostgreSQL gets `connections` pooled connections and, with a
// schema, works only inside it (made when missing); SQLite has one connection, its writes
// taking turns. Throws SqlError or std::invalid_argument.
std::unique_ptr<ConnectionPool> openStore(const std::string& store, const std::string& schema,
                                          std::size_t connections);

// The store's name for the log: a PostgreSQL URL without its password.
std::string describeStore(const std::string& store);

}  // namespace Vellum::Server
