#pragma once

namespace Vellum::Platform {
class SceneObject;
class Text;
}

namespace Vellum {

// Whether the player can see the UI element `element` of `owner`'s tree now: it is on the screen
// and the topmost element that takes the pointer over its centre is `owner`'s own, or a shade
// the player sees through. A window or an overlay drawn over it hides it. An element that is not
// laid out under a canvas (no screen yet) counts as seen, so nothing waits on it for ever.
bool inSight(const Platform::SceneObject& element, const Platform::SceneObject& owner);

class CountingNumber;
// Moves a counting figure on by `seconds`, holding it while its text `figure` (of `owner`'s
// tree) is out of sight; true when the shown figure changed. A figure with no text just counts.
bool countInSight(CountingNumber& number, const Platform::Text* figure, const Platform::SceneObject& owner, float seconds);

}  // namespace Vellum
