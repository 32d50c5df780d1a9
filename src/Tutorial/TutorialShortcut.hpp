#pragma once

namespace Vellum::Platform {
class Engine;
}

namespace Vellum {

// Marks the signed-in player's tutorial completed, as its last lesson does, and closes a
// back story or tutorial already on the home screen, opening its buttons. For scripted
// runs that play something other than the first session.
void finishTutorialNow(Platform::Engine& engine);

}  // namespace Vellum
