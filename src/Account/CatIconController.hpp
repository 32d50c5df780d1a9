#pragma once

#include "Platform/Component.hpp"

#include <cstdint>
#include <string>

// Shows a cat's portrait on the image of its own object.
class CatIconController : public Vellum::Platform::Component {
public:
    static constexpr const char* kPortraitFolder = "Assets/Resources_moved/頭貼/";

    // Loads the portrait of the catalogue cat `id` into this object's image; the image is
    // enabled whether the picture loaded or not (a failed load keeps the old picture).
    void changeCatIconByID(std::int32_t id);

    // The portrait path last asked for (empty before the first call).
    const std::string& requestedPortrait() const { return requested_; }

private:
    std::string requested_;
};
