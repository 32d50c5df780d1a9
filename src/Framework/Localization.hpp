#pragma once

#include "Framework/Config.hpp"
#include "Framework/DataSet.hpp"
#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/UI/Text.hpp"

namespace Vellum::Platform {
class Engine;
}

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace Vellum {

enum class Language : std::int32_t { zhTW = 0, zhCN = 1, enUS = 2, JA = 3, Ca = 4, Kr = 5, Ru = 6, Fr = 7 };

struct LocalizationData : BaseData {
    static constexpr const char* TableName = "LocalizationDataSet";
    // The name the code sets the text by ("Common.Go"); see Framework/LocalizedText.hpp.
    std::string Key;
    std::string TWN;
    std::string CHS;
    std::string EN;
    std::string JP;
    void Read(const DataFields& fields);
};

using LocalizationDataSet = DataSet<LocalizationData>;

struct LocalizeConfig {
    static constexpr const char* ConfigPath = "Config/LocalizeConfig";
    // Where the game keeps its localization table.
    static constexpr const char* TablePath = "Assets/Resources_moved/Localization/LocalizationDataSet.json";

    Language DefaultLanguage = Language::zhTW;
    std::string PlayerPrefKey = "Localization";
    void Read(const DataFields& fields);

    // The stored choice; before the player has chosen, the system's locale decides (see LanguageOfLocale).
    static Language CurrentLanguage();
    static void SaveLanguage(Language language);
};

// The game's language for a locale name: Chinese ones ("zh_TW", "zh_HK", "zh_CN.UTF-8", "zh")
// give Traditional Chinese, English ones ("en_US.UTF-8", "en") English, any other `fallback`.
Language LanguageOfLocale(std::string_view locale, Language fallback);

namespace LocalizeUtility {
Language GetCurrentLanguage();
// The text of `key` in the current language; empty (with an error line) if the
// table is not loaded or has no such row.
std::string GetLocalize(std::int32_t key);
// The row of the table whose `Key` is `key`, or null (table not loaded, no such key).
const LocalizationData* FindByKey(std::string_view key);
// A row's wording in `language`; a language without its own wording shows the Traditional Chinese.
const std::string& WordingOf(const LocalizationData& row, Language language);
// Stores the choice and refreshes every registered localized text at once.
void ChangeLanguage(Language language);
// The language's short name for tools and the runner ("zhTW", "enUS", ...).
const char* LanguageName(Language language);
}  // namespace LocalizeUtility

// Starts loading the localization table unless it is in already.
void LoadLocalizationTable();

class ILocalizeHandler {
public:
    virtual ~ILocalizeHandler() = default;
    virtual void Refresh() = 0;
};

// Keeps the text elements that show localized texts so they can all be refreshed.
class LocalizeManager : public Platform::Component {
public:
    static LocalizeManager* Instance();
    // The registered manager, or null, without the warning `Instance` gives.
    static LocalizeManager* Registered() { return instance.get(); }
    void Add(ILocalizeHandler* handler) { localizeHandlers.insert(handler); }
    void Remove(ILocalizeHandler* handler) { localizeHandlers.erase(handler); }
    void NotifyTextsRefresh();

    std::set<ILocalizeHandler*> localizeHandlers;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Platform::Ref<LocalizeManager> instance;
};

// A text element that shows the localized text of its id.
class LocalizeText : public Platform::Text, public ILocalizeHandler {
public:
    std::int32_t localizeID = 0;
    bool refreshOnAwake = true;
    std::int32_t LocalizeID() const { return localizeID; }
    bool RefreshOnAwake() const { return refreshOnAwake; }

    void Refresh() override;
    void SetLocalizeID(std::int32_t id, bool refresh);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Sets another text element to the localized text of its id when created.
class LocalizeHelper : public Platform::Component, public ILocalizeHandler {
public:
    std::int32_t localizeID = 0;
    bool refreshOnAwake = true;
    Platform::Ref<Platform::Text> text;
    std::int32_t LocalizeID() const { return localizeID; }
    bool RefreshOnAwake() const { return refreshOnAwake; }

    void Refresh() override;

protected:
    void Awake() override;
};

}  // namespace Vellum
