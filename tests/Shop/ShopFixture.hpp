/*
 * Builds the shop screen that the shop tests run against and offers helpers to read it back. SetUp
 * prepares the gift catalogue and the balances manager, give adds currency, and buildShop creates
 * the widgets, wires them and steps the engine so the lists are ready on return. The card helpers
 * find their parts by child position, so they depend on the order in which cardTemplate creates
 * them. A test that needs a balance calls give before it opens the buy panel.
 */
#pragma once

#include "Account/PlayerDataManager.hpp"
#include "Cats/CatsFixture.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Shop/ShopViewController.hpp"

#include <string>
#include <vector>

namespace Vellum::Testing {

// The gift catalogue, the balances manager and a shop built as a screen would build it:
// three card templates with the shared layout, three views and the buy panel.
class ShopFixture : public CatsFixture {
protected:
    void SetUp() override {
        CatsFixture::SetUp();
        readyCatalogues();
        // The reference itself is not used. The call is made for its effect, so that the manager
        // is there during the frames that follow.
        auto& balances = PlayerDataManager::Instance();
        (void)balances;
        frames(3);
    }

    // Sets the player's balance of `currencyId` to `amount` (from zero) and waits for the local copy.
    void give(const std::string& currencyId, int amount) {
        // This adds to the balance instead of replacing it, so the amount is exact just for the
        // first call per currency: two calls with 100 leave 200.
        await(hub->balances().incrementBalance(currencyId, amount));
        frames(3);
    }

    ShopViewController& buildShop() {
        using namespace Platform;
        auto& root = engine->createObject("Shop");
        auto& view = root.addComponent<ShopViewController>();
        view.DailyItemTemplate = &cardTemplate(root, "DailyTemplate");
        view.GiftItemTemplate = &cardTemplate(root, "CookieTemplate");
        view.gemItemTemplate = &cardTemplate(root, "GemTemplate");
        view.DailyShopView = &engine->createObject("DailyView", &root);
        view.GiftShopView = &engine->createObject("CookieView", &root);
        view.gemItemView = &engine->createObject("GemView", &root);

        auto& panel = engine->createObject("BuyPanel", &root);
        view.shopIcon = &engine->createObject("Icon", &panel).addComponent<Image>();
        view.costTyprIcon = &engine->createObject("CostIcon", &panel).addComponent<Image>();
        view.buyNun = &engine->createObject("Amount", &panel).addComponent<Text>();
        view.total_amount = &engine->createObject("Total", &panel).addComponent<Text>();
        auto& confirm = engine->createObject(ShopViewController::kConfirmationButton, &panel);
        confirm.addComponent<Image>();
        confirmButton = &confirm.addComponent<Button>();
        // The confirm button is wired to BuyItem, so clicking it and calling BuyItem directly take
        // the same path.
        confirmButton->onClick.AddListener(view, &ShopViewController::BuyItem);
        confirmText = &engine->createObject("Label", &confirm).addComponent<Text>();
        panel.SetActive(false);
        view.BuyConfirmPanel = &panel;
        // Records the total asked for, not the missing part, and ignores the currency. The
        // callback captures the fixture, so the shop must not call it after the fixture is gone.
        view.onShortfall = [this](BalanceType, std::int64_t total) { shortfalls.push_back(total); };
        // The wiring above has to be finished before these frames run. Tests read the cards
        // straight after this method returns, without stepping again.
        frames(2);
        return view;
    }

    // The cards built under a view (copies of the template), in order.
    static std::vector<Platform::SceneObject*> cards(const Platform::Ref<Platform::SceneObject>& view) {
        std::vector<Platform::SceneObject*> found;
        for (auto* child : view->children()) {
            // Inactive and destroyed children are left out, so the positions and the count cover
            // the cards a player would see.
            if (child->activeSelf() && !child->isDestroyed()) found.push_back(child);
        }
        return found;
    }
    static std::string nameOf(Platform::SceneObject* card) { return card->child(0)->getComponent<Platform::Text>()->text; }
    static std::string priceOf(Platform::SceneObject* card) {
        // Child 3 of a card is its buy button and child 0 of that button is the price text, as
        // laid out in cardTemplate.
        return card->child(3)->child(0)->getComponent<Platform::Text>()->text;
    }
    static Platform::Button& buyButtonOf(Platform::SceneObject* card) {
        return *card->child(3)->getComponent<Platform::Button>();
    }

    int heldCount(int giftId) {
        for (const auto& gift : gifts().AvailableGifts()) {
            if (gift->id == giftId) return gift->count;
        }
        // A gift that is not in the list counts as 0, so tests can ask before the first purchase.
        return 0;
    }

    // Null until buildShop runs, and then pointing at the widgets of the shop built last. They
    // belong to the scene and must not be used after that shop is destroyed.
    Platform::Button* confirmButton = nullptr;
    Platform::Text* confirmText = nullptr;
    std::vector<std::int64_t> shortfalls;

private:
    Platform::SceneObject& cardTemplate(Platform::SceneObject& parent, const std::string& name) {
        using namespace Platform;
        auto& card = engine->createObject(name, &parent);
        // The order of these children is part of the contract: name 0, icon 1, decoration 2, buy
        // button 3. Adding one in between breaks nameOf, priceOf and buyButtonOf.
        engine->createObject("Name", &card).addComponent<Text>();
        engine->createObject("Icon", &card).addComponent<Image>();
        engine->createObject("Decoration", &card);
        auto& buy = engine->createObject("Buy", &card);
        // Starts switched off, so a card with a working button shows that the shop enabled it.
        buy.addComponent<Button>().interactable = false;
        engine->createObject("Price", &buy).addComponent<Text>();
        engine->createObject("CostIcon", &buy).addComponent<Image>();
        // The template itself stays hidden. Copies have to be activated, or cards would skip them.
        card.SetActive(false);
        return card;
    }
};

}  // namespace Vellum::Testing
