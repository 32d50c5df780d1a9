#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <cstdint>
#include <map>
#include <string>

namespace Vellum {
class CatModel;
}
namespace Vellum::Platform {
class Button;
class Image;
class Slider;
class Text;
}  // namespace Vellum::Platform

// One card of the collection book: a held cat's picture, name, level and star-fragment
// progress, opening its page when pressed; a cat not yet found shows its tier's
// undiscovered picture and "未知" and cannot be pressed.
class CardController : public Vellum::Platform::Component {
public:
    static constexpr const char* kUnknownLevel = "Common.Unknown";
    static constexpr const char* kGameHandler = "GameHandler";

    Vellum::Platform::Ref<Vellum::Platform::Button> button;
    Vellum::Platform::Ref<Vellum::Platform::Image> unknowCard;
    Vellum::Platform::Ref<Vellum::Platform::Image> discoverCard;
    Vellum::Platform::Ref<Vellum::Platform::Text> catName;
    Vellum::Platform::Ref<Vellum::Platform::Text> catLv;
    Vellum::Platform::Ref<Vellum::Platform::Slider> starProgress;
    Vellum::Platform::Ref<Vellum::Platform::Text> starProgressText;
    // Held for the scene; no logic reads them.
    Vellum::Platform::Ref<Vellum::Platform::Image> catImage;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> upgradeableIndicator;
    static const std::map<std::string, std::uint32_t> _tierColorMap;

    void SetToCat(Vellum::CatModel* cat, bool isAvailable);
    void SetStarProgress(int _progress, int requiredAmount);

    Vellum::CatModel* cat() const { return _cat; }
    bool isAvailable() const { return available_; }

protected:
    // A card copied from the template points at the copy's own parts.
    void OnCloned(const Vellum::Platform::CloneMap& map) override;

private:
    void _openCatInfo();

    Vellum::CatModel* _cat = nullptr;
    bool available_ = false;
};
