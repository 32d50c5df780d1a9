#pragma once

#include <map>
#include <string>
#include <vector>

namespace Vellum {

// The rows of a catalogue asset: the objects of the array under one member, each read
// as a map from key to text (a JSON string as it is, a number as its decimal text).
struct CatalogueRows {
    std::vector<std::map<std::string, std::string>> rows;  // the rows read before any error
    std::string error;                                      // empty when every row was read
};

CatalogueRows readCatalogueRows(const std::string& jsonText, const std::string& member);

// The first of `keys` missing from `row`, or null when it has them all.
const char* firstMissingKey(const std::map<std::string, std::string>& row,
                            std::initializer_list<const char*> keys);

}  // namespace Vellum
