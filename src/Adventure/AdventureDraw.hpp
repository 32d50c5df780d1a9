#pragma once

#include "Cats/CatModel.hpp"

#include <functional>
#include <map>
#include <string>
#include <vector>

// How an adventure picks the cat it finds: a tier drawn from a value between 0 and 1,
// drawn again until the map has a cat of that tier, then one of the map's cats of it.
namespace Vellum::AdventureDraw {

// Star fragments a cat already held gives instead of joining again.
const std::map<std::string, int>& tierFragments();

// The tier a drawn value gives. The value is compared at the precision it is drawn in
// (single), so a draw of exactly 0.3 is "B" and not a hair above the range.
std::string tierFor(float value, bool mapHasSTier);

// Where the draw takes its numbers: a value from 0 to 1 (both included) and an index
// from 0 to count (count excluded).
struct Source {
    std::function<float()> value;
    std::function<int(int count)> index;
};

// The cat a run on a map with `mapCats` finds, or null when the map has no cat of any
// tier the table can draw (then nothing would ever come up; the caller reports it).
const Vellum::CatModel* drawCat(const std::vector<const Vellum::CatModel*>& mapCats, const Source& source);

}  // namespace Vellum::AdventureDraw
