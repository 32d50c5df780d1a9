#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <cstdint>

class GiftModel;

namespace Vellum::Platform {
class Image;
class Text;
}  // namespace Vellum::Platform

// One entry of the gift list: the gift's picture, name and experience, and either the
// number held or, when none is held, the price with its currency picture. Tapping it packs the gift.
class GiftObjectController : public Vellum::Platform::Component {
public:
    GiftModel* item = nullptr;
    Vellum::Platform::Ref<Vellum::Platform::Image> icon;
    Vellum::Platform::Ref<Vellum::Platform::Text> countText;
    Vellum::Platform::Ref<Vellum::Platform::Image> costTypeIcon;
    Vellum::Platform::Ref<Vellum::Platform::Text> nameText;        // optional: the gift's name
    Vellum::Platform::Ref<Vellum::Platform::Text> experienceText;  // optional: "+30 EXP"

    void assignData(GiftModel* _item, std::int32_t count);
    // Button action: posts "Pack Gift" with the gift, then shows what is held now.
    void SendGift();

    // How many of a gift the player holds: 0 unless it is held with a count above 0.
    static std::int32_t HeldCount(const GiftModel& gift);

protected:
    void OnCloned(const Vellum::Platform::CloneMap& map) override;
};
