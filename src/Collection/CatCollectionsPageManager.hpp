#pragma once

#include "Framework/LocalizedText.hpp"
#include "Platform/Component.hpp"
#include "Platform/Math.hpp"
#include "Platform/ObjectRef.hpp"

#include <map>
#include <string>
#include <vector>

namespace Vellum {
class CatModel;
}
namespace Vellum::Platform {
class Text;
struct TextAssetResult;
}  // namespace Vellum::Platform

// The collection book: a card for every catalogue cat (the shown tier's, through the
// tabs), how many the player holds, and each held cat's page. It keeps the cats'
// introductions and letters for the pages.
class CatCollectionsPageManager : public Vellum::Platform::Component {
public:
    using Introductions = std::map<std::string, std::map<std::string, std::string>>;

    static constexpr const char* kIntroductionsPath = "Assets/Resources_moved/Rigging_Animations/Cats/cat_introductions.json";
    static constexpr const char* kCardTag = "CollectionCard";
    static constexpr int kTutorialCatID = 30;
    static const std::map<int, std::string> _tierMap;

    // Scene references.
    Vellum::Platform::Ref<Vellum::Platform::Text> collectionProgressText;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> cardTemplate;  // inactive, tagged "CollectionCard"
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> contentView;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> catCollectionPanel;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> catInfoPanel;  // carries the CatInfoController
    // `contentView` is a grid container: it places the cards.

    const std::vector<Vellum::CatModel*>& ViewingList() const { return viewingListValue; }
    void setViewingList(std::vector<Vellum::CatModel*> list);
    const Introductions& CatIntroductions() const { return catIntroductions; }

    void SelectListFilter(int filterValue);
    void OpenCatInfoPanel(Vellum::CatModel* targetCat);
    void CloseCatInfoPanel();

    void parseIntroductions(const Vellum::Platform::TextAssetResult& result);
    // The filter last selected (0 all, 1 to 5 a tier).
    int selectedFilter() const { return filter_; }
    Vellum::LocalText progressText() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void assignCards();
    void registerDump();

    std::vector<Vellum::CatModel*> viewingListValue;
    Introductions catIntroductions;
    int filter_ = 0;
    bool dumpRegistered_ = false;
};
