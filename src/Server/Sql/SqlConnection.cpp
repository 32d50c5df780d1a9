/*
 * Reads one result cell as text or as a 64-bit integer, the integer being parsed from the cell's
 * text.
 */
#include "Server/Sql/SqlConnection.hpp"

#include <charconv>

namespace Vellum::Server {

const std::string& SqlRow::text(std::size_t column) const {
    static const std::string kEmpty;
    const auto& cell = cells.at(column);
    return cell ? *cell : kEmpty;
}

std::int64_t SqlRow::integer(std::size_t column) const {
    const std::string& value = text(column);
    std::int64_t result = 0;
    // Parsing must use up the whole cell: "12x", an empty cell and a NULL all throw.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
    if (error != std::errc() || end != value.data() + value.size()) {
        throw SqlError(SqlError::Kind::Other, "column " + std::to_string(column) + " is not an integer");
    }
    return result;
}

}  // namespace Vellum::Server
