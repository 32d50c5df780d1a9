#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One adventure map: its name (also its title and the folder of its pictures) and the
// catalogue ids of the cats it can give, in file order.
class MapModel {
public:
    std::string name;
    std::vector<std::int32_t> obtainableCats;
    std::string englishName;  // the map's name in English (the file's "nameEN")
};
