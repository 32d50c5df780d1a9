/*
 * Fills the player information window and carries its edits to the managers that own the data.
 * Opening the window rebuilds the row of picture choices and rereads name, id, note and picture. A
 * tap on a choice goes to PlayerDataManager, whose event comes back here and redraws the large
 * picture, so the view never sets that picture from the tap itself. Name and note edits pass
 * through PlayerTextFilter before AuthManager receives them. Two small controllers beside the view
 * open the profile window and draw a cat's icon.
 */
#include "Account/PlayerInformationView.hpp"
#include "Account/PlayerTextFilter.hpp"

#include "Account/AuthManager.hpp"
#include "Account/PlayerDataManager.hpp"
#include "Account/ProfilePicture.hpp"
#include "Cats/CatDataManager.hpp"
#include "Framework/LocalizedText.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Physics/Collider2D.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Platform/Services/Clipboard.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/InputField.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"

#include <vector>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

// A reference that is not set is skipped, so panels missing from a scene need no check at the call
// sites.
void setActive(const Ref<SceneObject>& object, bool active) {
    if (auto* o = object.get()) o->SetActive(active);
}

// Attaching and detaching both build their callback here, so that the one removed matches the one
// added.
EventCallback pictureCallback(PlayerInformationView* self) {
    return EventCallback::Bind<&PlayerInformationView::changePFPNotifyHandler>(self);
}

}  // namespace

// Each region needs both "name" and "content", since OpenMapPanel reads them with at(), which
// throws when one is missing. The region key also serves as the last part of the picture's path.
PlayerInformationView::PlayerInformationView() {
    _mapData = {
        {"kingdom",
         {{"name", "Region.Kingdom"}, {"content", "Region.KingdomStory"}}},
        {"sakura",
         {{"name", "Region.Sakura"}, {"content", "Region.SakuraStory"}}},
        {"mythical",
         {{"name", "Region.Mythical"}, {"content", "Region.MythicalStory"}}},
    };
}

// Gives an empty id when there is no service hub, which leaves the id line blank.
std::string PlayerInformationView::playerId() const {
    auto* hub = engine().facility<ServiceHub>();
    return hub ? hub->auth().playerId() : std::string();
}

void PlayerInformationView::Start() {
    NotificationCenter::AttachListener(Events::ChangeProfilePic, pictureCallback(this));
    // Remembers that Start ran, so OnDestroy detaches only a listener that was attached.
    listening_ = true;
}

// Filled each time the window opens, so cats won since the last look are there too.
void PlayerInformationView::OnEnable() {
    placePFP();
    // The player's own words: shown as they are.
    if (auto* text = displayNameText.get()) SetPlainText(*text, AuthManager::IsInitialized() ? AuthManager::Instance().DisplayName : "");
    if (auto* text = uidText.get()) SetPlainText(*text, playerId());
    if (auto* text = noteText.get()) SetPlainText(*text, AuthManager::IsInitialized() ? AuthManager::Instance().PlayerNote : "");
    // Drawn on opening as well as on the event, because the number may have been set before Start
    // attached the listener.
    if (PlayerDataManager::IsInitialized()) changePFPPic(PlayerDataManager::Instance().PFPID());
}

void PlayerInformationView::OnDestroy() {
    if (listening_) NotificationCenter::DetachListener(Events::ChangeProfilePic, pictureCallback(this));
    listening_ = false;
}

// Clears the row and builds it again from the cats owned now. Without a content field or template
// it returns early and leaves the row untouched.
void PlayerInformationView::placePFP() {
    SceneObject* content = pfpContentField.get();
    if (!content || !pfpTemplate) return;
    // Works on a copy of the child list, so destroying entries cannot disturb the loop.
    const std::vector<SceneObject*> old = content->children();
    for (SceneObject* entry : old) {
        // The template may sit in the same row and must survive, as the new entries are copied
        // from it.
        if (entry != pfpTemplate.get()) engine().destroy(*entry);
    }
    placedEntries_ = 0;
    if (!CatDataManager::IsInitialized()) return;
    auto& cats = CatDataManager::Instance();
    auto place = [&](const CatModel& cat) { initiatePFPEntry(cat); };
    // A player without cats is offered one choice, the cat whose id is kNoCatPictureID.
    if (cats.AvailableCats().empty()) {
        // Before the catalogue has loaded there is nothing to choose yet.
        if (const CatModel* fallback = cats.getCatDatabaseByID(ProfilePicture::kNoCatPictureID)) place(*fallback);
    } else {
        for (const auto& cat : cats.AvailableCats()) place(*cat);
    }
}

// Copies the template for one cat. The caller must have checked the template and the content
// field, because the template is dereferenced here without a test.
void PlayerInformationView::initiatePFPEntry(const CatModel& _targetCat) {
    SceneObject& entry = engine().instantiate(*pfpTemplate.get(), pfpContentField.get());
    // The name is built from the cat's id, so cat 7 becomes "PfpChoice7" and a choice can be told
    // apart by name.
    entry.setName("PfpChoice" + std::to_string(_targetCat.id));
    entry.transform().setLocalScale({1, 1, 1});
    ++placedEntries_;  // the strip places the copies in a row
    entry.SetActive(true);
    if (auto* controller = entry.getComponent<pfpController>()) {
        // Star level 20 and above sets the flag; 19 does not.
        controller->assignData(_targetCat.id, _targetCat.name, _targetCat.starLevel > 19);
    }
}

// A number that leads to no cat leaves the current picture in place instead of clearing it.
void PlayerInformationView::changePFPPic(std::int32_t value) {
    Image* image = pfpImage.get();
    const CatModel* cat = ProfilePicture::catForPicture(value);
    if (!image || !cat) return;
    ProfilePicture::loadPicture(*image, ProfilePicture::profilePortraitPath(*cat));
}

void PlayerInformationView::changePFPNotifyHandler(EventArgs&) {
    if (PlayerDataManager::IsInitialized()) changePFPPic(PlayerDataManager::Instance().PFPID());
}

void PlayerInformationView::OpenMapPanel(const std::string& _mapKey) {
    auto region = _mapData.find(_mapKey);
    // Checked before the panel is switched on, so an unknown key leaves the panel as it was.
    if (region == _mapData.end()) {
        Log::error("OpenMapPanel: no region \"" + _mapKey + "\"");
        return;
    }
    setActive(mapIntroductionPanel, true);
    if (auto* text = mapTitleText.get()) SetText(*text, region->second.at("name"));
    if (auto* text = mapIntroductionText.get()) SetText(*text, region->second.at("content"));
    if (auto* image = mapImage.get()) {
        // The key completes the path: "sakura" loads "玩家資訊/sakura".
        ProfilePicture::loadPicture(*image, "玩家資訊/" + _mapKey);
    }
}

void PlayerInformationView::CloseMapPanel() { setActive(mapIntroductionPanel, false); }

void PlayerInformationView::CopyIDText() {
    auto* hub = engine().facility<ServiceHub>();
    if (!hub) return;
    hub->clipboard().setText(hub->auth().playerId());
    Log::info("Copied the player id");
}

void PlayerInformationView::OpenChangeNameUI() {
    setActive(changeNamePanel, true);
    if (auto* field = displayNameField.get()) {
        field->setText(displayNameText ? displayNameText->text : "");
        // Called directly so the confirm button matches the prefilled name before the player has
        // edited anything.
        ValidateName(field->text());
    }
}

void PlayerInformationView::OpenChangeNoteUI() {
    setActive(changeNotePanel, true);
    if (auto* field = noteField.get()) field->setText(noteText ? noteText->text : "");
}

// Judges the filtered text, not the raw input: a name that filters down to nothing leaves the
// button off even though the field is not empty.
void PlayerInformationView::ValidateName(const std::string& value) {
    if (auto* button = confirmChangeNameButton.get()) {
        button->interactable = !PlayerTextFilter::filter(value, PlayerTextFilter::kMaxNameCharacters).text.empty();
    }
}

// Filters again with the same limit as ValidateName, and gives that one result to both the label
// and AuthManager, so the two agree. If nothing is left after filtering, the panel stays open and
// the old name stands.
void PlayerInformationView::ConfirmChangeName() {
    auto* field = displayNameField.get();
    if (!field || field->text().empty()) return;  // the confirm button is off for an empty name
    const std::string value = PlayerTextFilter::filter(field->text(), PlayerTextFilter::kMaxNameCharacters).text;
    if (value.empty()) return;
    if (auto* text = displayNameText.get()) text->text = value;
    if (AuthManager::IsInitialized()) AuthManager::Instance().changeDisplayName(value);
    setActive(changeNamePanel, false);
}

// Unlike a name, a note may be empty after filtering; confirming an empty field clears it.
void PlayerInformationView::ConfirmChangeNote() {
    auto* field = noteField.get();
    if (!field) return;
    const std::string value = PlayerTextFilter::filter(field->text(), PlayerTextFilter::kMaxNoteCharacters).text;
    if (auto* text = noteText.get()) text->text = value;
    if (AuthManager::IsInitialized()) AuthManager::Instance().changePlayerNote(value);
    setActive(changeNotePanel, false);
}

// The star becomes part of the name and therefore of the portrait path, so a cat at the top star
// level loads a different picture from the same cat below it. The id is kept for changePFP.
void pfpController::assignData(std::int32_t _id, const std::string& _pfpName, bool isStarLevelMax) {
    id = _id;
    pfpName = _pfpName + (isStarLevelMax ? "★" : "");
    if (auto* image = pfpImage.get()) ProfilePicture::loadPicture(*image, ProfilePicture::portraitPath(pfpName, false));
}

// A copied entry shows its picture on its own image.
void pfpController::OnCloned(const CloneMap& map) {
    // assignData draws through this reference, so it has to point at the copy's image by then. If
    // the map has no counterpart, the reference stays as it was.
    if (auto* copy = map.mapAs(pfpImage.get())) pfpImage.reset(copy);
}

// Only reports the choice. The manager stores and saves the number and posts the event that makes
// the view redraw.
void pfpController::changePFP() {
    if (PlayerDataManager::IsInitialized()) PlayerDataManager::Instance().changePFP(id);
}

// Disables the cat's collider while the window is open and enables it again on closing, so the cat
// cannot be hit through its collider in between. A scene without the cat object is fine.
void PlayerDataViewController::SetProfileWindowActive(bool active) {
    setActive(profileWindow, active);
    if (SceneObject* cat = engine().find(kCatRenderer)) {
        if (auto* collider = cat->getComponent<Collider2D>()) collider->setEnabled(!active);
    }
}

// Shows the image only once its load reports back, so the previous picture does not appear first
// if the image starts disabled. For an unknown id the image is enabled with whatever picture it
// already has.
void CatIconController::changeCatIconByID(std::int32_t id) {
    auto* image = getComponent<Image>();
    if (!image) return;
    const CatModel* cat = CatDataManager::IsInitialized() ? CatDataManager::Instance().getCatDatabaseByID(id) : nullptr;
    if (!cat) {
        image->setEnabled(true);
        return;
    }
    Ref<Image> target(image);
    // The load may finish after the icon is gone, hence the Ref. The result flag is ignored, so
    // the image is enabled after a failed load too.
    ProfilePicture::loadPicture(*image, ProfilePicture::portraitPath(cat->name, false),
                                [target](bool) { if (target) target->setEnabled(true); });
}
