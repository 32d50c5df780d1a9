/*
 * Shows one message at a time and fades it out in unscaled time. `shownFor_` ties the steps
 * together: show() sets it to 0, Update() counts it up and puts it back to -1 at the end, and
 * shownText() reads it for the state dump entry that lives from Awake to OnDestroy.
 */
#include "Framework/Toast.hpp"

#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/StateDump.hpp"
#include "Platform/UI/CanvasGroup.hpp"
#include "Platform/UI/Text.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Vellum {

using namespace Platform;

namespace {
constexpr const char* kToastDump = "toast";
}

void Toast::Show(LocalText message) {
    auto* engine = Engine::currentOrNull();
    if (engine) {
        for (auto* toast : engine->findObjectsOfType<Toast>(true)) {
            if (toast->isDestroyed()) continue;
            toast->show(std::move(message));
            return;
        }
    }
    Log::info("Toast (none on the screen): " + message.resolve());
}

void Toast::show(LocalText message) {
    // Resolved before the move below, which may leave `message` empty.
    Log::info("Toast: " + message.resolve());
    if (text) SetText(*text, std::move(message));
    if (panel) panel->SetActive(true);
    // An earlier message may have left the panel partly faded.
    if (fade) fade->alpha = 1;
    shownFor_ = 0;
    if (sound && clip) sound->PlayOneShot(clip);
}

std::string Toast::shownText() const {
    if (shownFor_ < 0 || !panel || !panel->activeInHierarchy() || !text) return {};
    return text->text;
}

void Toast::Awake() {
    // The dump callback holds a reference it can test, so it reports an empty string once the
    // toast is gone.
    Ref<Toast> self(this);
    stateDump(engine()).add(kToastDump, [self] {
        return nlohmann::json(self ? self->shownText() : std::string()).dump();
    });
    dumpRegistered_ = true;
}

void Toast::OnDestroy() {
    // The key is shared by name, so a toast that never added it must not remove it.
    if (!dumpRegistered_) return;
    if (auto* dump = engine().facility<StateDump>()) dump->remove(kToastDump);
    dumpRegistered_ = false;
}

void Toast::Update() {
    if (shownFor_ < 0) return;
    shownFor_ += engine().time().unscaledDeltaTime();
    if (shownFor_ >= showSeconds + fadeSeconds) {
        shownFor_ = -1;
        if (panel) panel->SetActive(false);
        return;
    }
    if (fade && shownFor_ > showSeconds) {
        // With 1.6 s shown and a 0.3 s fade, 1.75 s gives 1 - 0.15 / 0.3 = 0.5.
        fade->alpha = std::clamp(1 - (shownFor_ - showSeconds) / std::max(fadeSeconds, 0.01f), 0.0f, 1.0f);
    }
}

}  // namespace Vellum
