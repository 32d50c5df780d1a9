#pragma once

#include <string>
#include <string_view>

namespace Vellum::Platform {

// A log line as the console shows it: its first line only, cut to `columns` screen
// columns (a CJK character takes two), ending in "…" when anything was left out. The
// log file keeps the whole line.
std::string consoleLine(std::string_view line, int columns);

// The width of the console stderr goes to: the terminal's, else $COLUMNS, else 160.
int consoleColumns();

}  // namespace Vellum::Platform
