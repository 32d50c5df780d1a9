// Comma-separated tables (assets/Resources/csv/*.csv) and reading their cells back.
#include "FuzzSupport.hpp"
#include "Quests/CsvTable.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Vellum::CsvTable table;
    table.Parse(Vellum::Fuzz::text(data, size));
    // Reads past both ends on purpose: a table of two rows is asked for rows -1 to 2, columns -1
    // to 3.
    for (int row = -1; row <= table.RowCount(); ++row) {
        for (int column = -1; column < 4; ++column) table.GetDataByRowAndCol(row, column);
    }
    return 0;
}
