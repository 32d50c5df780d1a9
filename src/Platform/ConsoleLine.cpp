#include "Platform/ConsoleLine.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

namespace Vellum::Platform {

namespace {

constexpr std::string_view kEllipsis = "…";

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

// Screen columns of the character starting at `text[i]`, `length` bytes long.
int columnsOf(std::string_view text, std::size_t i, std::size_t length) {
    if (length < 3) return 1;
    unsigned code = 0;
    if (length == 3) {
        code = (static_cast<unsigned char>(text[i]) & 0x0Fu) << 12 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
               (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
    } else {
        code = 0x10000;
    }
    // Hangul jamo, CJK, full-width forms and everything beyond the basic plane (emoji) are wide.
    return code >= 0x1100 && !(code >= 0x2000 && code < 0x2E80) ? 2 : 1;
}

}  // namespace

std::string consoleLine(std::string_view line, int columns) {
    const std::size_t end = line.find_first_of("\r\n");
    const std::string_view first = line.substr(0, end);
    const bool moreLines = end != std::string_view::npos && end + 1 < line.size();
    // Walks the first line, noting where the text reaches `room` columns.
    auto walk = [&first](int room, std::size_t& stop) {
        int used = 0;
        std::size_t i = 0;
        while (i < first.size()) {
            std::size_t length = sequenceLength(static_cast<unsigned char>(first[i]));
            if (i + length > first.size()) length = 1;
            const int width = columnsOf(first, i, length);
            if (used + width > room) break;
            used += width;
            i += length;
        }
        stop = i;
    };
    std::size_t whole = 0;
    walk(columns, whole);
    if (whole == first.size() && !moreLines) return std::string(first);
    std::size_t kept = 0;
    walk(columns > 1 ? columns - 1 : 0, kept);  // one column for the ellipsis
    std::string out(first.substr(0, kept));
    out.append(kEllipsis);
    return out;
}

int consoleColumns() {
    winsize size{};
    if (isatty(STDERR_FILENO) && ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    if (const char* env = std::getenv("COLUMNS")) {
        const int value = std::atoi(env);
        if (value > 0) return value;
    }
    return 160;
}

}  // namespace Vellum::Platform
