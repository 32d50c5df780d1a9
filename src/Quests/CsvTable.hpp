#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Vellum {

// A comma-separated text read into a jagged table: rows split at every carriage
// return, cells at every comma, empty pieces kept.
class CsvTable {
public:
    std::vector<std::vector<std::string>> Array;

    void Parse(std::string_view text);
    // Reads the built-in text resource `name` ("csv/觸發任務"); false (logged) when it is missing.
    bool LoadResource(const std::string& name);

    // The cell, or the empty text when there is no such cell (a row shorter than the
    // column, an index below 0 or past the end).
    const std::string& GetDataByRowAndCol(int nRow, int nCol) const;
    int RowCount() const { return static_cast<int>(Array.size()); }
};

}  // namespace Vellum
