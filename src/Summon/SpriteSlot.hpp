#pragma once

#include <functional>
#include <string>

namespace Vellum::Platform {
class Image;
}

namespace Vellum::Summon {

// Loads a picture by path into `image` when the load completes. A failed load leaves the
// image as it was (the template's picture); a completion that finds the image destroyed
// is dropped. `settled` (optional) runs after every completion, loaded or not, while the
// image lives. An empty path loads nothing and settles nothing.
void loadSpriteInto(Platform::Image* image, const std::string& path, std::function<void(bool loaded)> settled = {});

}  // namespace Vellum::Summon
