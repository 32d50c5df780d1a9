#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <string>

namespace Vellum {
class EventArgs;
}
namespace Vellum::Platform {
class Image;
}

// The gift box's five slot pictures.
class PackageController : public Vellum::Platform::Component {
public:
    static constexpr int kSlots = 5;

    Vellum::Platform::Ref<Vellum::Platform::Image> pack1;
    Vellum::Platform::Ref<Vellum::Platform::Image> pack2;
    Vellum::Platform::Ref<Vellum::Platform::Image> pack3;
    Vellum::Platform::Ref<Vellum::Platform::Image> pack4;
    Vellum::Platform::Ref<Vellum::Platform::Image> pack5;

    // Shows the gift's picture in slot `index` (0 to 4; other indexes show nothing).
    void AddGift(const std::string& giftName, int index);
    // Hides all five slot pictures.
    void ClearSlots();

protected:
    void Start() override;
    void OnDestroy() override;
    void OnCloned(const Vellum::Platform::CloneMap& map) override;

private:
    void onGiftSent(Vellum::EventArgs& args);
    Vellum::Platform::Image* slot(int index) const;
    bool listening_ = false;
};
