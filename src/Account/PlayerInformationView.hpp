#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <cstdint>
#include <map>
#include <string>

namespace Vellum {
class EventArgs;
class CatModel;
}  // namespace Vellum
namespace Vellum::Platform {
class Text;
class Image;
class InputField;
class Button;
}  // namespace Vellum::Platform

// The profile window: the player's name, id and note (name and note editable), the
// picture chooser among the owned cats, copying the id, and the three regions' stories.
class PlayerInformationView : public Vellum::Platform::Component {
public:
    using SceneObject = Vellum::Platform::SceneObject;
    template <class T>
    using Ref = Vellum::Platform::Ref<T>;

    Ref<Vellum::Platform::Text> displayNameText;
    Ref<Vellum::Platform::Text> uidText;
    Ref<Vellum::Platform::Text> noteText;
    Ref<SceneObject> changeNamePanel;
    Ref<SceneObject> changeNotePanel;
    Ref<Vellum::Platform::InputField> displayNameField;
    Ref<Vellum::Platform::InputField> noteField;
    Ref<Vellum::Platform::Button> confirmChangeNameButton;
    Ref<Vellum::Platform::Image> playerDataUIPFPImage;
    Ref<Vellum::Platform::Image> pfpImage;
    Ref<SceneObject> pfpTemplate;
    Ref<SceneObject> pfpContentField;
    Ref<SceneObject> mapIntroductionPanel;
    Ref<Vellum::Platform::Image> mapImage;
    Ref<Vellum::Platform::Text> mapTitleText;
    Ref<Vellum::Platform::Text> mapIntroductionText;

    PlayerInformationView();

    void OpenMapPanel(const std::string& _mapKey);
    void CloseMapPanel();
    void CopyIDText();
    void OpenChangeNameUI();
    void OpenChangeNoteUI();
    void ValidateName(const std::string& value);
    void ConfirmChangeName();
    void ConfirmChangeNote();
    void changePFPNotifyHandler(Vellum::EventArgs& args);

    const std::map<std::string, std::map<std::string, std::string>>& mapData() const { return _mapData; }
    // The width of one chooser entry and the gap after it.

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void placePFP();
    void changePFPPic(std::int32_t value);
    void initiatePFPEntry(const Vellum::CatModel& _targetCat);
    std::string playerId() const;

    std::map<std::string, std::map<std::string, std::string>> _mapData;
    bool listening_ = false;
    int placedEntries_ = 0;
};

// One entry of the picture chooser.
class pfpController : public Vellum::Platform::Component {
public:
    std::int32_t id = -1;
    std::string pfpName;
    Vellum::Platform::Ref<Vellum::Platform::Image> pfpImage;

    void assignData(std::int32_t _id, const std::string& _pfpName, bool isStarLevelMax);
    void changePFP();

protected:
    void OnCloned(const Vellum::Platform::CloneMap& map) override;
};

// Opens and closes the profile window; the cat cannot be touched through it.
class PlayerDataViewController : public Vellum::Platform::Component {
public:
    static constexpr const char* kCatRenderer = "Cat Renderer";
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> profileWindow;

    void SetProfileWindowActive(bool active);
};

// A cat's catalogue portrait on this object's image (no ★ variant).
class CatIconController : public Vellum::Platform::Component {
public:
    void changeCatIconByID(std::int32_t id);
};
