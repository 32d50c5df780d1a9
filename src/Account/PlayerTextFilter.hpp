#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Vellum::PlayerTextFilter {

// What a player may keep in a name or a note: at most this many characters (a name the
// profile window and the home screen show whole, far inside the cloud store's limits).
inline constexpr std::size_t kMaxNameCharacters = 12;
inline constexpr std::size_t kMaxNoteCharacters = 40;

struct Filtered {
    std::string text;
    bool refused = false;  // something was left out (or the text was cut at the limit)
};

// The text as the game keeps it: valid UTF-8 only, without control characters, direction
// overrides and marks or invisible joiners and spaces, and at most `maxCharacters`
// characters. (Characters the game's font cannot draw are left out by the text field itself.)
Filtered filter(std::string_view text, std::size_t maxCharacters);

}  // namespace Vellum::PlayerTextFilter
