/*
 * Draws the daily offers and drives the page's panels, captions and sounds. Awake puts up the
 * loading cover, and the first Update with refresh set runs drawOffers, which fills the slots,
 * enables the buttons and lifts the cover. The press handlers then copy price texts already on
 * screen into a panel and open it; no balance changes here. Setting refresh again redraws
 * everything.
 */
#include "Shop/DailyStore.hpp"

#include "Framework/LocalizedText.hpp"
#include "Framework/Toast.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Scrollbar.hpp"
#include "Platform/UI/Text.hpp"

#include <algorithm>

using namespace Vellum::Platform;

void DailyStore::Awake() {
    setShown(Loading, true);
    shop.buys.assign(kOffers, false);
    shop.ybackNum.assign(kSlots, 0);
}

void DailyStore::setShown(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void DailyStore::playClick() {
    if (audioSource && Click) audioSource->PlayOneShot(Click);
}

// Picture and price are set independently, so a slot lacking one still shows the other.
void DailyStore::showSlot(int slot, const std::shared_ptr<Sprite>& picture, const std::string& price) {
    if (yback[slot]) {
        if (auto* image = yback[slot]->getComponent<Image>()) image->sprite = picture;
    }
    if (Price[slot]) Price[slot]->text = price;
}

void DailyStore::drawOffers() {
    auto& random = engine().random();
    // The upper bound is exclusive: 1 gives 10 crystals, 2 gives 50 and 3 gives 100.
    switch (random.range(1, 4)) {
        case 3: RandomCrystal = 100; break;
        case 2: RandomCrystal = 50; break;
        default: RandomCrystal = 10; break;
    }
    if (yback_text) {
        yback_text->text = RandomCrystal == 100 ? "100" : RandomCrystal == 50 ? "050" : "010";
    }

    for (int i = 0; i < kSlots; ++i) {
        bool accepted = false;
        while (!accepted) {
            const int r = random.range(1, 101);
            // Of the values 1 to 100, only 100 leads to a cat item.
            if (r <= 99) {
                iii = true;
                ybacks[i] = random.range(1, kItems + 1);
                for (int j = 0; j < i; ++j) {
                    if (ybacks[j] == ybacks[i]) {
                        // A duplicate rejects the whole pass. If slot 0 holds id 4 and slot 1
                        // draws 4, iii turns false, the replacement is shown briefly, and the loop
                        // draws again, so accepted regular items never repeat.
                        iii = false;
                        ybacks[i] = random.range(1, kItems + 1);
                        break;
                    }
                }
                showSlot(i, Items[ybacks[i] - 1], itemPrices[ybacks[i] - 1]);
                ybackNum[i] = ybacks[i];
                slotIsCat_[i] = false;
            } else {
                // A cat item, accepted on the flag the slot's last regular draw left.
                t = random.range(0, kCatItems);
                showSlot(i, CatItem[t], catItemPrice);
                // ybackNum is not written for a cat item, so SlotItem relies on this flag to
                // answer 0 instead of an older id.
                slotIsCat_[i] = true;
                slotCat_[i] = t;
            }
            // iii outlives a pass: after a duplicate, cat items are rejected too, until a regular
            // draw is unique.
            accepted = iii;
        }
    }

    refresh = false;
    buys.fill(true);
    for (auto& b : buttons) {
        if (b) b->interactable = true;
    }
    // The offers are up: the page is ready.
    setShown(Loading, false);
}

void DailyStore::Update() {
    if (refresh) drawOffers();
    for (int j = 0; j < kOffers; ++j) {
        // Only ever disables; drawOffers is what enables the buttons again.
        if (!buys[j] && buttons[j]) buttons[j]->interactable = false;
    }
}

void DailyStore::buy(int n) {
    if (n >= 1 && n <= kSlots && Price[n - 1]) {
        const std::string& shown = Price[n - 1]->text;
        // The slot is recognised by its displayed text, so prices changed after a draw need a
        // redraw before the panel opens for them.
        const bool known = shown == catItemPrice ||
                           std::find(itemPrices.begin(), itemPrices.end(), shown) != itemPrices.end();
        if (known) {
            if (DaimondText) DaimondText->text = shown;
            setShown(daimondpanel, true);
        }
    }
    playClick();
}

void DailyStore::buyCrystal() {
    // A repeated press ends here, without sound or toast, until the next draw.
    if (!buys[0]) return;
    playClick();
    buys[0] = false;
    if (buttons[0]) {
        buttons[0]->interactable = false;
        // The button and a toast say what the press did.
        if (auto* caption = buttons[0]->sceneObject().getComponentInChildren<Vellum::Platform::Text>(true)) {
            Vellum::SetText(*caption, "Store.Reserved");
        }
    }
    Vellum::Toast::Show(Vellum::Key("Toast.Reserved"));
}

void DailyStore::PinkS(int n) {
    playClick();
    // A number out of range leaves the previous text, but the panel still opens.
    if (n >= 1 && n <= 9 && PinkScore[n - 1] && CookiesText) CookiesText->text = PinkScore[n - 1]->text;
    setShown(cookiespanel, true);
}

void DailyStore::PinkD(int n) {
    playClick();
    if (n >= 1 && n <= 9 && PinkDaimond[n - 1] && daimondtext2) daimondtext2->text = PinkDaimond[n - 1]->text;
    setShown(daimondpanel2, true);
}

void DailyStore::Purple(int n) {
    playClick();
    // Shares its panel and text with PinkD, so the latest press decides the price shown.
    if (n >= 1 && n <= 3 && PurpleScore[n - 1] && daimondtext2) daimondtext2->text = PurpleScore[n - 1]->text;
    setShown(daimondpanel2, true);
}

void DailyStore::showPage(int n) {
    playClick();
    // Exactly one page shows for 1 to 3: with n = 2 only page[1] is on. Other values hide all
    // three.
    for (int i = 0; i < 3; ++i) setShown(page[i], i + 1 == n);
}

void DailyStore::CloseDaimondBuy() {
    playClick();
    setShown(daimondpanel, false);
}

void DailyStore::CloseDaimondBuy2() {
    playClick();
    setShown(daimondpanel2, false);
}

void DailyStore::CloseCookiesBuy() {
    playClick();
    setShown(cookiespanel, false);
}

void DailyStore::diamondErrorClose() {
    playClick();
    setShown(daimonderror, false);
}

void DailyStore::cookiesErrorClose() {
    playClick();
    setShown(cookieserror, false);
}

void DailyStore::daimonderrorGo() {
    playClick();
    setShown(daimonderror, false);
    // Resets the scrollbar only; which page is visible does not change.
    if (page1slider) page1slider->setValue(0);
}

void DailyStore::CookieserrorGo() {
    playClick();
    setShown(cookieserror, false);
    if (page1slider) page1slider->setValue(0);
}

void DailyStore::SaveShopData() {
    // Copies the offers into shop, in memory only; which slots hold cat items is not part of the
    // copy.
    shop.buys.assign(buys.begin(), buys.end());
    shop.RandomCrystal = RandomCrystal;
    shop.ybackNum.assign(ybackNum.begin(), ybackNum.end());
}
