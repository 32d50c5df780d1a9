/*
 * Cuts comma-separated text into a jagged table of strings and answers lookups by row and column.
 * A new parse or a failed load first drops the former rows, so no lookup mixes two texts.
 */
#include "Quests/CsvTable.hpp"

#include "Platform/Assets.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"

namespace Vellum {

namespace {

// Gives one piece more than there are separators: "a,,b" becomes "a", "" and "b", and a text
// without a separator comes back whole.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

void CsvTable::Parse(std::string_view text) {
    Array.clear();
    for (const auto& row : split(text, '\r')) Array.push_back(split(row, ','));
}

bool CsvTable::LoadResource(const std::string& name) {
    auto result = Platform::Engine::current().assets().loadTextResource(name);
    if (!result.success) {
        Platform::Log::error("Table " + name + " could not be read: " + result.error);
        Array.clear();
        return false;
    }
    Parse(result.text);
    return true;
}

const std::string& CsvTable::GetDataByRowAndCol(int nRow, int nCol) const {
    // Static, because the method returns a reference that must outlive the call.
    static const std::string kEmpty;
    if (nRow < 0 || nCol < 0 || nRow >= RowCount()) return kEmpty;
    const auto& row = Array[static_cast<std::size_t>(nRow)];
    if (nCol >= static_cast<int>(row.size())) return kEmpty;
    return row[static_cast<std::size_t>(nCol)];
}

}  // namespace Vellum
