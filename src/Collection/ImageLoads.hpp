#pragma once

#include "Platform/ObjectRef.hpp"

#include <functional>
#include <string>

namespace Vellum::Platform {
class Image;
}

namespace Vellum::Collection {

// Loads a picture by path into `image` when it arrives; a failed load keeps the picture
// it had. `finished` (optional) hears whether it loaded, also when the image has gone.
void loadInto(const Platform::Ref<Platform::Image>& image, std::string path,
              std::function<void(bool loaded)> finished = {});

}  // namespace Vellum::Collection
