/*
 * Opens the profile window in a running engine and checks what the scene then shows. The fixture
 * builds the window under a fresh PlayScene root and returns its view; tests drive that view
 * directly or find the created objects by name. The picture chooser depends on the catalogue and
 * the inventory, so tests set those up before opening the window.
 */
#include "Account/PlayerDataManager.hpp"
#include "Account/PlayerInformationView.hpp"
#include "Account/ProfilePicture.hpp"
#include "Cats/CatsFixture.hpp"
#include "Platform/Services/Clipboard.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/InputField.hpp"
#include "Platform/UI/Layout.hpp"
#include "Platform/UI/Text.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Scenes/ProfileWindow.hpp"

using namespace Vellum;
using namespace Vellum::Platform;

namespace Vellum::Testing {
namespace {

class ProfileWindowTest : public CatsFixture {
protected:
    // The controller is looked up on the root, so buildProfileWindow has to run first. The
    // returned reference points into the engine's scene and must not be used once PlayScene is
    // destroyed.
    PlayerInformationView& openWindow() {
        SceneObject& root = engine->createObject("PlayScene");
        root.addComponent<Canvas>();
        Scenes::buildProfileWindow(*engine, root);
        root.getComponent<PlayerDataViewController>()->SetProfileWindowActive(true);
        frames(2);
        return *engine->find("ProfileWindow")->getComponent<PlayerInformationView>();
    }
    // Calling rfind with position 0 tests for a prefix. Names keep the order of liveObjects, and
    // callers compare that order exactly.
    std::vector<std::string> choices() {
        std::vector<std::string> names;
        for (auto* object : engine->liveObjects()) {
            if (object->activeInHierarchy() && object->name().rfind("PfpChoice", 0) == 0) names.push_back(object->name());
        }
        return names;
    }
};

TEST_F(ProfileWindowTest, WithNoCatTheChooserOffersCatFiveAndBeforeTheCatalogueNothing) {
    openWindow();
    EXPECT_TRUE(choices().empty()) << "before the catalogue has loaded there is nothing to choose";
    // The old window goes first because choices() scans the whole engine and would otherwise mix
    // both windows.
    engine->destroy(*engine->find("PlayScene"));
    frames(1);

    readyCatalogues();
    openWindow();
    EXPECT_EQ(choices(), std::vector<std::string>{"PfpChoice5"});
}

TEST_F(ProfileWindowTest, TheChooserListsTheOwnedCatsWithTheStarPortraitFromStarLevelTwenty) {
    readyCatalogues();
    CatModel* starred = cats().getCatDatabaseByID(12);
    CatModel* plain = cats().getCatDatabaseByID(30);
    // The levels 20 and 19 sit on either side of the limit, so only cat 12 gets the star.
    starred->starLevel = 20;
    plain->starLevel = 19;
    // The higher id is saved first, so a chooser sorted by ascending id would fail the comparison
    // below.
    cats().saveToInventory(plain);
    cats().saveToInventory(starred);
    openWindow();
    EXPECT_EQ(choices(), (std::vector<std::string>{"PfpChoice30", "PfpChoice12"}));
    EXPECT_EQ(engine->find("PfpChoice12")->getComponent<pfpController>()->pfpName, starred->name + "★");
    EXPECT_EQ(engine->find("PfpChoice30")->getComponent<pfpController>()->pfpName, plain->name);
    EXPECT_EQ(ProfilePicture::profilePortraitPath(*starred), "Assets/Resources_moved/頭貼/" + starred->name + "★.png");
    EXPECT_EQ(ProfilePicture::profilePortraitPath(*plain), "Assets/Resources_moved/頭貼/" + plain->name + ".png");
    EXPECT_EQ(ProfilePicture::catForPicture(12), starred);
    // The default 5, which this player never owned: a picture they own (the first cat, with
    // no home cat chosen; the home cat once there is one).
    EXPECT_EQ(ProfilePicture::catForPicture(5), plain);
    cats().updateSelectedCat(starred);
    EXPECT_EQ(ProfilePicture::catForPicture(5), starred);
}

TEST_F(ProfileWindowTest, ARegionsPictureSitsBelowItsTitleAndAnUnknownKeyIsIgnored) {
    auto& view = openWindow();
    struct Case {
        const char* key;
        const char* title;
    };
    const Case cases[] = {{"mythical", "喵魔界"}, {"sakura", "櫻花村"}, {"kingdom", "喵王國"}};
    for (const Case& c : cases) {
        view.OpenMapPanel(c.key);
        frames();
        // Rects are read only after this layout pass, because the panel has just been filled.
        layoutNow(*engine);
        EXPECT_TRUE(view.mapIntroductionPanel->activeSelf());
        EXPECT_EQ(view.mapTitleText->text, c.title);
        const RectF title = uiFrame(view.mapTitleText->sceneObject()).rect;
        const RectF picture = uiFrame(view.mapImage->sceneObject()).rect;
        const RectF story = uiFrame(view.mapIntroductionText->sceneObject()).rect;
        // Here y is a rect's lower edge and y + h its upper one. A picture at y 100 with height
        // 200 needs a title at 300 or higher.
        EXPECT_LE(picture.y + picture.h, title.y) << c.key << ": the picture covers the title";
        EXPECT_LE(story.y + story.h, picture.y) << c.key;
        // Closing each time makes the next activeSelf check prove that its own call opened the
        // panel, and lets the unknown key prove that it opened nothing.
        view.CloseMapPanel();
    }
    view.OpenMapPanel("atlantis");
    EXPECT_FALSE(view.mapIntroductionPanel->activeSelf());
    EXPECT_TRUE(log->containsError("no region \"atlantis\""));
}

TEST_F(ProfileWindowTest, TheNameCanBeConfirmedOnlyWhenNotEmpty) {
    auto& view = openWindow();
    view.OpenChangeNameUI();
    // No frame runs between setText and the check, so the button has to react within the call.
    view.displayNameField->setText("");
    EXPECT_FALSE(view.confirmChangeNameButton->interactable);
    view.displayNameField->setText("阿");
    EXPECT_TRUE(view.confirmChangeNameButton->interactable);
    view.CopyIDText();
    EXPECT_EQ(hub->clipboard().text(), hub->auth().playerId());
}

}  // namespace
}  // namespace Vellum::Testing
