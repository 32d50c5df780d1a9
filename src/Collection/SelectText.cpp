#include "Collection/SelectText.hpp"

#include "Platform/Log.hpp"
#include "Platform/UI/Text.hpp"

using namespace Vellum::Platform;

// Recolours the Text on the same object as the tab is selected or left; without a Text only the
// log line remains.
void SelectText::OnSelect() {
    if (auto* text = getComponent<Text>()) text->color = {1, 1, 1, 1};
    Log::info("Is being select");
}

void SelectText::OnDeselect() {
    if (auto* text = getComponent<Text>()) text->color = {0, 0, 0, 1};
    Log::info("Unselect");
}
