/*
 * Formats seconds with the stream's default precision, so 2.0 reads "2".
 */
#include "Cats/ServiceLoadRetry.hpp"

#include <sstream>

namespace Vellum {

std::string secondsText(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

}  // namespace Vellum
