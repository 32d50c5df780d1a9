/*
 * Builds the collection book's cards and switches between the card list and one cat's page.
 * Choosing a filter gathers the matching catalogue cats into the viewing list, and storing that
 * list rebuilds the cards by destroying the old copies and cloning the template anew. The
 * introduction texts arrive through an asynchronous load begun in Awake and are kept here until a
 * page opens, when the cat's entry is looked up by name and handed over. A state dump entry, added
 * in Awake and removed in OnDestroy, reports the filter, the cards and the progress.
 */
#include "Collection/CatCollectionsPageManager.hpp"

#include "Account/AuthManager.hpp"
#include "Cats/CatDataManager.hpp"
#include "Collection/CardController.hpp"
#include "Collection/CatInfoController.hpp"
#include "Platform/Assets.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/StateDump.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

constexpr const char* kCollectionDump = "collection";

// Null until the data manager exists. The callers treat that as an empty catalogue: the progress
// reads 0 of 0 and no cards are made.
CatDataManager* catsOrNull() { return CatDataManager::IsInitialized() ? &CatDataManager::Instance() : nullptr; }

bool firstTimePlay() { return AuthManager::IsInitialized() && AuthManager::Instance().isFirstTimePlay; }

}  // namespace

// Numbers start at 1, so 0 or any other number without an entry selects all tiers.
const std::map<int, std::string> CatCollectionsPageManager::_tierMap{{1, "S"}, {2, "A"}, {3, "B"}, {4, "C"}, {5, "D"}};

void CatCollectionsPageManager::Awake() {
    registerDump();
    // The load may finish after this component is gone, so the callback holds a Ref and tests it
    // rather than using a bare this.
    Ref<CatCollectionsPageManager> self(this);
    engine().assets().loadTextAsync(kIntroductionsPath, [self](TextAssetResult result) {
        if (self) self->parseIntroductions(result);
    });
}

void CatCollectionsPageManager::Start() {
    SelectListFilter(0);
    if (collectionProgressText) Vellum::SetText(*collectionProgressText, progressText());
}

void CatCollectionsPageManager::OnDestroy() {
    // The flag keeps a component that never registered from removing an entry it did not add.
    if (!dumpRegistered_) return;
    if (auto* dump = engine().facility<StateDump>()) dump->remove(kCollectionDump);
    dumpRegistered_ = false;
}

void CatCollectionsPageManager::registerDump() {
    Ref<CatCollectionsPageManager> self(this);
    stateDump(engine()).add(kCollectionDump, [self] {
        if (!self) return std::string("null");
        nlohmann::json cards = nlohmann::json::array();
        // Reads the cards from the scene by tag rather than from the viewing list, so the dump
        // tells what was really built. The template carries the same tag and has to be skipped.
        for (auto* object : self->engine().findObjectsWithTag(kCardTag)) {
            if (object == self->cardTemplate.get()) continue;
            if (auto* card = object->getComponent<CardController>(); card && card->cat()) {
                cards.push_back({{"id", card->cat()->id}, {"held", card->isAvailable()}});
            }
        }
        nlohmann::json out{{"filter", self->filter_}, {"cards", cards}, {"progress", self->progressText().resolve()}};
        return out.dump();
    });
    dumpRegistered_ = true;
}

void CatCollectionsPageManager::parseIntroductions(const TextAssetResult& result) {
    if (!result.success) {
        Log::error(std::string("Cat introductions could not be loaded from ") + kIntroductionsPath + ": " + result.error);
        return;
    }
    // Filled as a local and moved into the member only after the whole file has parsed, so a
    // damaged file leaves the earlier texts untouched. A missing "data" key throws from at() and
    // ends in the same catch.
    Introductions parsed;
    try {
        const auto json = nlohmann::json::parse(result.text);
        for (const auto& [catName, entry] : json.at("data").items()) {
            auto& texts = parsed[catName];
            for (const auto& [key, value] : entry.items()) {
                if (value.is_string()) texts[key] = value.get<std::string>();
            }
        }
    } catch (const std::exception& e) {
        Log::error(std::string("Cat introductions file ") + kIntroductionsPath + " is damaged: " + e.what());
        return;
    }
    Log::info("Loaded Raw Json:" + result.text);
    catIntroductions = std::move(parsed);
}

Vellum::LocalText CatCollectionsPageManager::progressText() const {
    auto* cats = catsOrNull();
    const std::size_t held = cats ? cats->AvailableCats().size() : 0;
    const std::size_t all = cats ? cats->CatDatabase().size() : 0;
    return Vellum::Key("Collection.Progress", held, all);
}

// For example, 2 finds "A", so filter_ becomes 2 and only cats of tier "A" are listed; 7 finds
// nothing, so filter_ becomes 0 and all tiers are listed. During the first play the tutorial rule
// replaces the tier test, though filter_ still records the tab.
void CatCollectionsPageManager::SelectListFilter(int filterValue) {
    const auto tier = _tierMap.find(filterValue);
    Log::info(std::string("CatCollections Filter: ") + (tier == _tierMap.end() ? std::string("ALL Cats") : tier->second));
    filter_ = tier == _tierMap.end() ? 0 : filterValue;
    std::vector<CatModel*> list;
    auto* cats = catsOrNull();
    if (cats) {
        for (const auto& cat : cats->CatDatabase()) {
            // The tutorial's player sees only the tutorial's cat, whatever the tab.
            const bool shown = firstTimePlay() ? cat->id == kTutorialCatID
                                               : (tier == _tierMap.end() || cat->tier == tier->second);
            // The list borrows raw pointers; the catalogue keeps ownership, so its cats must
            // outlive the list.
            if (shown) list.push_back(cat.get());
        }
    }
    setViewingList(std::move(list));
}

void CatCollectionsPageManager::setViewingList(std::vector<CatModel*> list) {
    viewingListValue = std::move(list);
    assignCards();
}

void CatCollectionsPageManager::assignCards() {
    // Old cards go before the checks below, so a missing manager or view leaves an empty page
    // rather than stale cards. The template shares the tag and must survive, or there would be
    // nothing to clone.
    for (auto* card : engine().findObjectsWithTag(kCardTag)) {
        if (card != cardTemplate.get()) engine().destroy(*card);
    }
    auto* cats = catsOrNull();
    if (!cardTemplate || !contentView || !cats) return;
    // The content is a grid: it places the cards in rows from its top, and grows with them.
    const int count = static_cast<int>(viewingListValue.size());
    for (int i = 0; i < count; ++i) {
        CatModel* cat = viewingListValue[static_cast<std::size_t>(i)];
        const bool held = cats->isCatAvailable(cat->id);
        SceneObject& copy = engine().instantiate(*cardTemplate, contentView.get());
        copy.setName("CollectionCard" + std::to_string(cat->id));
        copy.transform().setLocalScale({1, 1, 1});
        // The template is kept inactive, so its copy is switched on explicitly.
        copy.SetActive(true);
        if (auto* card = copy.getComponent<CardController>()) {
            // A held cat is shown from the player's own record, fetched by id; one not held is
            // shown from its catalogue entry.
            card->SetToCat(held ? cats->getAvailableCatByID(cat->id) : cat, held);
        }
    }
}

void CatCollectionsPageManager::OpenCatInfoPanel(CatModel* targetCat) {
    if (!targetCat) return;
    if (catCollectionPanel) catCollectionPanel->SetActive(false);
    if (!catInfoPanel) return;
    catInfoPanel->SetActive(true);
    auto* page = catInfoPanel->getComponent<CatInfoController>();
    if (!page) {
        Log::error("Collection: the cat page has no CatInfoController");
        return;
    }
    // A cat without an entry gets an empty page text rather than a failure.
    const auto entry = catIntroductions.find(targetCat->name);
    // Static because the page receives it by reference; ReloadCatInfo then makes its own copy.
    static const std::map<std::string, std::string> kNoTexts;
    if (entry == catIntroductions.end()) {
        Log::error("Cat " + targetCat->name + " has no introduction entry");
    }
    page->ReloadCatInfo(targetCat, entry == catIntroductions.end() ? kNoTexts : entry->second);
}

void CatCollectionsPageManager::CloseCatInfoPanel() {
    if (catCollectionPanel) catCollectionPanel->SetActive(true);
    if (catInfoPanel) catInfoPanel->SetActive(false);
}
