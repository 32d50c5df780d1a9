/*
 * Switches the prize wheel's result, confirmation and help panels on and off and keeps the
 * guarantee line current. Closing the results or cancelling also clears IsTurn, while the other
 * handlers leave it alone. Panels that are not set are skipped.
 */
#include "Summon/TurnTablePlay.hpp"

#include "Framework/LocalizedText.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Text.hpp"

using namespace Vellum::Platform;

namespace {

void setShown(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// Counts down from 100: a record of 37 gives 63.
Vellum::LocalText TurnTablePlay::guaranteeText(std::int32_t record) { return Vellum::Key("TurnTable.Guarantee", 100 - record); }

void TurnTablePlay::Start() {
    // The screen's own sound source plays the wheel's clicks.
    audiosource = getComponent<AudioSource>();
}

void TurnTablePlay::Update() {
    // Rewritten every frame, so code that changes the record need not refresh the text.
    if (RecordText) Vellum::SetText(*RecordText, guaranteeText(record));
}

void TurnTablePlay::showSettle() { setShown(settlement1, true); }

void TurnTablePlay::show10Settle() { setShown(settlement10, true); }

void TurnTablePlay::reviewSettlement() {
    IsTurn = false;
    setShown(settlement1, false);
    setShown(settlement10, false);
}

void TurnTablePlay::Cancel() {
    IsTurn = false;
    setShown(Check, false);
    setShown(CheckFailed, false);
    setShown(CheckTicket, false);
}

// Closes only this panel; unlike Cancel, it does not touch IsTurn.
void TurnTablePlay::FailedGOShop() { setShown(CheckFailed, false); }

void TurnTablePlay::CallAbout() { setShown(About, true); }

void TurnTablePlay::CloseAbout() { setShown(About, false); }
