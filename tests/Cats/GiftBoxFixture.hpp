/*
 * Gives the gift box tests a funded player and a small scene in which gifts can be packed, paid
 * for and dragged onto a cat. Setup runs in a fixed order: catalogues and money first, then the
 * player data and the cat, then the world, and the panel last, since its first frame already reads
 * the others. Packing goes through the list entries as a tap would, and a drop is played as a
 * begin, drag and end sequence on the box. World and panel have their own builders so that a test
 * can set them up again after a restart.
 */
#pragma once

#include "Account/PlayerDataManager.hpp"
#include "Cats/CatsFixture.hpp"
#include "Cats/GiftDisplay.hpp"
#include "Cats/GiftModel.hpp"
#include "Cats/GiftObjectController.hpp"
#include "Cats/PackageController.hpp"
#include "Cats/PackageDraging.hpp"
#include "Platform/Input/Camera.hpp"
#include "Platform/Physics/Collider2D.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/CanvasGroup.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"

#include <map>
#include <string>

namespace Vellum::Testing {

// A player with cat 30 selected, 5000 cookies and 100 gems, and a bare gift panel:
// the list's entry template, the box with its five slots, and the cat's collider
// (tagged "Cat") in the middle of the screen under a camera.
class GiftBoxFixture : public CatsFixture {
protected:
    static constexpr int kCat = 30;

    void SetUp() override {
        CatsFixture::SetUp();
        readyCatalogues();
        grant("COOKIES", 5000);
        grant("GEMS", 100);
        PlayerDataManager::Instance();
        // The grants went to the service, so the game's copy of the balance has to catch up first.
        // A purchase made earlier would be measured against too few cookies.
        ASSERT_TRUE(stepUntil([] { return PlayerDataManager::Instance().Cookies() == 5000; }));
        cat = cats().getCatDatabaseByID(kCat);
        ASSERT_NE(cat, nullptr);
        cats().saveToInventory(cat);
        cats().updateSelectedCat(cat);
        // Subscribed after the grants, so these do not count and the numbers start from 0 for each
        // test.
        charges = hub->balances().onBalanceUpdated([this](const std::string& id) { ++chargesOf[id]; });
        buildWorld();
        openPanel();
    }
    void TearDown() override {
        // The callback captures this fixture, so it is dropped before the base class takes the
        // rest down.
        charges.reset();
        CatsFixture::TearDown();
    }

    // Adds money directly at the service and waits for the call to finish.
    void grant(const std::string& currency, std::int64_t amount) { await(hub->balances().incrementBalance(currency, amount)); }

    void buildWorld() {
        auto& cameraObject = engine->createObject("Main Camera");
        cameraObject.setTag("MainCamera");
        cameraObject.addComponent<Platform::Camera>();
        auto& catObject = engine->createObject("Cat Renderer");
        catObject.setTag("Cat");
        // With a height of 2.5 around y -1.56, the collider reaches from about -2.81 to -0.31,
        // below the middle of the world.
        catObject.transform().setPosition({0, -1.56f, 0});
        catObject.addComponent<Platform::BoxCollider2D>().setSize({2, 2.5f});
    }

    Platform::SceneObject& element(const std::string& name, Platform::SceneObject& parent, Platform::Vec2 at = {},
                                   Platform::Vec2 size = {100, 100}) {
        auto& o = engine->createObject(name, &parent);
        auto& rt = o.addComponent<Platform::RectTransform>();
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        return o;
    }

    // The panel as a scene would set it up; its first frame restores the box and fills the list.
    void openPanel() {
        auto& canvasObject = engine->createObject("Canvas");
        canvasObject.addComponent<Platform::Canvas>();
        auto& panel = element("GiftList", canvasObject);
        display = &panel.addComponent<GiftDisplay>();

        auto& entry = element("Entry", panel);
        auto& controller = entry.addComponent<GiftObjectController>();
        controller.icon = &element("Icon", entry).addComponent<Platform::Image>();
        controller.countText = &element("Count", entry).addComponent<Platform::Text>();
        controller.costTypeIcon = &element("Currency", entry).addComponent<Platform::Image>();
        // The template is switched off and is named plain "Entry", so looking up "GiftEntry" with
        // an id does not find it.
        entry.SetActive(false);
        display->giftEntryTemplate = &entry;
        display->giftListContent = &element("Content", panel);

        // dropOnCat relies on this position: from (200, 300) its offset of (-200, -450) leads to
        // (0, -150). Move the box and that offset has to change too.
        auto& box = element("GiftBox", panel, {200, 300}, {120, 120});
        box.addComponent<Platform::CanvasGroup>();
        auto& slots = box.addComponent<PackageController>();
        // Loops over the addresses of the five fields, so that each can be assigned. The pictures
        // start inactive because an empty box shows none.
        for (auto* slot : {&slots.pack1, &slots.pack2, &slots.pack3, &slots.pack4, &slots.pack5}) {
            auto& image = element("Slot", box).addComponent<Platform::Image>();
            image.sceneObject().SetActive(false);
            *slot = &image;
        }
        drag = &box.addComponent<PackageDraging>();
        drag->giftDisplay = display;
        display->giftBox = &box;

        auto& lights = element("Cost Multiplier Button", panel);
        // The first light alone is on, matching the multiplier X1 that the panel starts with.
        for (int i = 0; i < 5; ++i) element("Light", lights).SetActive(i == 0);
        display->multiplierButton = &lights;
        display->multiplierText = &element("Rate", panel).addComponent<Platform::Text>();
        display->priceText = &element("Price", panel).addComponent<Platform::Text>();
        display->balanceIcon = &element("PriceIcon", panel).addComponent<Platform::Image>();
        frames(2);
    }

    // Also finds entries that are switched off. Returns null when the list has no entry for the
    // gift.
    GiftObjectController* entry(int giftID) {
        auto* o = engine->findIncludingInactive("GiftEntry" + std::to_string(giftID));
        return o ? o->getComponent<GiftObjectController>() : nullptr;
    }
    // A fatal assertion leaves this helper but not the test that called it, so the test runs on
    // after a missing entry.
    void pack(int giftID) {
        auto* e = entry(giftID);
        ASSERT_NE(e, nullptr) << "no list entry for gift " << giftID;
        e->SendGift();
    }
    // Hands out the catalogue's own model, so edits are seen by the game. The id must be in the
    // catalogue.
    GiftModel& gift(int id) { return *gifts().getGiftDatabaseByID(id); }

    // Drags the box by `by` canvas units and lets go.
    void dragBox(Platform::Vec2 by) {
        // The whole way is covered in one drag event; the begin event carries no movement.
        Platform::PointerEventData data;
        drag->OnBeginDrag(data);
        data.delta = by;
        drag->OnDrag(data);
        drag->OnEndDrag(data);
    }
    // From its place to the cat in the middle of the screen (the cat stands 330 px up).
    void dropOnCat() { dragBox({-200, -450}); }

    // Keeps the packing order and repeats an id for each copy in the box.
    std::vector<int> packedIDs() const {
        std::vector<int> ids;
        for (auto* g : display->packedGifts) ids.push_back(g->id);
        return ids;
    }

    // Set in SetUp alone; openPanel renews display and drag but not this pointer.
    CatModel* cat = nullptr;
    GiftDisplay* display = nullptr;
    PackageDraging* drag = nullptr;
    Platform::Subscription charges;
    // Counts balance updates by currency, whether money comes or goes. Reading a currency that had
    // none gives 0.
    std::map<std::string, int> chargesOf;
};

}  // namespace Vellum::Testing
