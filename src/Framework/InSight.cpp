/*
 * Decides whether a figure is visible by casting at the centre of its frame, and uses the answer
 * to let a counting number run or hold.
 */
#include "Framework/InSight.hpp"

#include "Framework/CountingNumber.hpp"
#include "Platform/Engine.hpp"
#include "Platform/SceneObject.hpp"
#include "Platform/UI/Graphic.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Platform/UI/UiTree.hpp"

namespace Vellum {

using namespace Platform;

namespace {
// A hit this transparent or more is a shade over the screen, not a window.
constexpr float kSeeThrough = 0.75f;
}

bool inSight(const SceneObject& element, const SceneObject& owner) {
    if (!element.activeInHierarchy()) return false;
    const UiFrame frame = uiFrame(element);
    if (!frame.valid) return true;
    const SceneObject* hit = raycastUI(element.engine(), frame.rect.center());
    // Hitting nothing also counts as seen: no element covers the centre.
    if (!hit || hit == &owner || hit->isChildOf(owner)) return true;
    const auto* graphic = hit->getComponent<Graphic>();
    // A cover with alpha 0.55 lets the figure count as seen; one with 0.75 or more, or without a
    // Graphic, hides it.
    return graphic && graphic->color.a < kSeeThrough;
}

bool countInSight(CountingNumber& number, const Text* figure, const SceneObject& owner, float seconds) {
    if (!number.counting()) return false;
    return number.advance(seconds, !figure || inSight(figure->sceneObject(), owner));
}

}  // namespace Vellum
