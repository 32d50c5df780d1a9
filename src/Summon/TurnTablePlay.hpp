#pragma once

#include "Framework/LocalizedText.hpp"
#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <array>
#include <cstdint>
#include <string>

namespace Vellum::Platform {
class AudioSource;
class Text;
}  // namespace Vellum::Platform

// The prize wheel beside the summon: its guarantee text and its result, confirmation and
// help panels. The wheel's spin is not part of it.
class TurnTablePlay : public Vellum::Platform::Component {
public:
    std::int32_t record = 0;  // spins made toward the guarantee
    bool IsTurn = false;      // a spin is under way
    bool OneOrTen = false;

    Vellum::Platform::Ref<Vellum::Platform::SceneObject> settlement1;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> settlement10;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> Check;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> CheckTicket;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> CheckFailed;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> About;

    Vellum::Platform::Ref<Vellum::Platform::Text> RecordText;
    Vellum::Platform::Ref<Vellum::Platform::Text> CheckNum;
    Vellum::Platform::Ref<Vellum::Platform::Text> TicketNum;
    Vellum::Platform::Ref<Vellum::Platform::Text> ChecFailedkNum;

    std::array<Vellum::Platform::Ref<Vellum::Platform::SceneObject>, 8> Award;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> OnceAward;
    std::array<Vellum::Platform::Ref<Vellum::Platform::SceneObject>, 10> TenAward;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> crystal;

    Vellum::Platform::Ref<Vellum::Platform::AudioSource> ClickSound;
    Vellum::Platform::Ref<Vellum::Platform::AudioSource> CrystalSound;

    // "再抽{100 - record}次必中大獎".
    static Vellum::LocalText guaranteeText(std::int32_t record);

    void reviewSettlement();
    void Cancel();
    void FailedGOShop();
    void CallAbout();
    void CloseAbout();

protected:
    void Start() override;
    void Update() override;

private:
    void showSettle();
    void show10Settle();

    Vellum::Platform::Ref<Vellum::Platform::AudioSource> audiosource;
};
