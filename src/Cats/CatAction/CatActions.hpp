#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Vellum::CatAction {

// What the home cat can do, and the animation that shows each action.
class CatActions {
public:
    enum CatActionsEnum : int {
        Idle = 0,
        Tickle = 1,
        Pet = 2,
        PetFailed = 3,
        Sleep = 4,
        Happy = 5,
    };

    static constexpr std::array<std::string_view, 6> catActionsString = {"idle",     "tickle", "pet",
                                                                          "pet_failed", "sleep", "happy"};

    // The animation name of an action; empty for a value outside the enumeration.
    static constexpr std::string_view animationOf(int action) {
        return action >= 0 && action < static_cast<int>(catActionsString.size())
                   ? catActionsString[static_cast<std::size_t>(action)]
                   : std::string_view{};
    }
    // Idle and sleep loop until something replaces them; the others play once.
    static constexpr bool loops(int action) { return action == Idle || action == Sleep; }
};

}  // namespace Vellum::CatAction
