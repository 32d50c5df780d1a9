/*
 * Picks the player's language and turns table IDs or keys into wording. The language comes from
 * the saved preference, else from the system locale, else from the configured default. Text
 * components register with LocalizeManager while enabled, and both a language change and the end
 * of a table load make the manager refresh them. Lookups need LocalizationDataSet to be loaded
 * first; before that they give an empty string or null.
 */
#include "Framework/Localization.hpp"

#include "Framework/LocalizedText.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Preferences.hpp"

#include <unordered_map>

namespace Vellum {

void LocalizationData::Read(const DataFields& fields) {
    Key = fields.getString("Key");
    TWN = fields.getString("TWN");
    CHS = fields.getString("CHS");
    EN = fields.getString("EN");
    JP = fields.getString("JP");
}

void LocalizeConfig::Read(const DataFields& fields) {
    DefaultLanguage = static_cast<Language>(static_cast<std::int32_t>(fields.getNumber("DefaultLanguage", 0)));
    PlayerPrefKey = fields.getString("PlayerPrefKey", "Localization");
}

Language LocalizeConfig::CurrentLanguage() {
    // No game running (a tool, a test of a pure text): the configured default.
    if (!Platform::Engine::currentOrNull()) return LocalizeConfig{}.DefaultLanguage;
    auto* config = Config<LocalizeConfig>::Instance();
    // Stands in when the configuration asset is missing, so a language can still be chosen.
    LocalizeConfig defaults;
    const auto& c = config ? *config : defaults;
    auto* engine = Platform::Engine::currentOrNull();
    auto& prefs = engine->preferences();
    // Without a saved choice the locale decides on each call; nothing is stored until SaveLanguage
    // runs.
    if (!prefs.HasKey(c.PlayerPrefKey)) return LanguageOfLocale(engine->systemLocale(), c.DefaultLanguage);
    return static_cast<Language>(prefs.GetInt(c.PlayerPrefKey, static_cast<int>(c.DefaultLanguage)));
}

// For example "zh_TW.UTF-8" is cut at the "_" to "zh" and gives zhTW, and a bare "en" has no
// separator and is compared whole. The comparison is case-sensitive, and "fr_FR" gives the
// fallback.
Language LanguageOfLocale(std::string_view locale, Language fallback) {
    // "ll_CC.codeset@modifier": only the language part decides.
    const std::string_view language = locale.substr(0, locale.find_first_of("_-.@"));
    if (language == "zh") return Language::zhTW;
    if (language == "en") return Language::enUS;
    return fallback;
}

void LocalizeConfig::SaveLanguage(Language language) {
    auto* config = Config<LocalizeConfig>::Instance();
    // The same key that Read falls back to when the asset names none.
    const std::string key = config ? config->PlayerPrefKey : std::string("Localization");
    auto& prefs = Platform::Engine::current().preferences();
    prefs.SetInt(key, static_cast<int>(language));
    prefs.Save();
}

namespace LocalizeUtility {

Language GetCurrentLanguage() { return LocalizeConfig::CurrentLanguage(); }

std::string GetLocalize(std::int32_t key) {
    if (!LocalizationDataSet::IsLoaded()) {
        Platform::Log::error("LocalizationDataSet is not loaded yet.");
        return {};
    }
    const LocalizationData* row = nullptr;
    if (!LocalizationDataSet::TryGetData(key, row)) {
        Platform::Log::error("Localization data not found. ID:" + std::to_string(key));
        return {};
    }
    switch (GetCurrentLanguage()) {
        case Language::zhTW: return row->TWN;
        case Language::zhCN: return row->CHS;
        case Language::enUS: return row->EN;
        case Language::JA: return row->JP;
        // A language without a column gives an empty string here, whereas WordingOf falls back to
        // TWN.
        default: return {};
    }
}

namespace {

// The table's rows by key, built again whenever the table is loaded anew.
struct KeyIndex {
    // The largest 64-bit value differs from the table's starting Generation of 0, so the first
    // call builds the index.
    std::uint64_t generation = ~std::uint64_t{0};
    std::unordered_map<std::string, std::int32_t> ids;
};

const std::unordered_map<std::string, std::int32_t>& keyIndex() {
    static KeyIndex index;
    if (index.generation != LocalizationDataSet::Generation) {
        index.ids.clear();
        for (const auto& [id, row] : LocalizationDataSet::DataContainer) {
            // The container is ordered by ID and emplace keeps an existing entry, so when two rows
            // share a key the one with the lower ID wins. Rows without a key can be found by ID
            // only.
            if (!row.Key.empty()) index.ids.emplace(row.Key, id);
        }
        index.generation = LocalizationDataSet::Generation;
    }
    return index.ids;
}

}  // namespace

const LocalizationData* FindByKey(std::string_view key) {
    if (!LocalizationDataSet::IsLoaded()) return nullptr;
    const auto& ids = keyIndex();
    auto it = ids.find(std::string(key));
    if (it == ids.end()) return nullptr;
    const LocalizationData* row = nullptr;
    // The index was just matched to the table's generation, so the ID it gives is still in the
    // table.
    LocalizationDataSet::TryGetData(it->second, row);
    return row;
}

// Gives the row's wording in the language, or TWN when that column is empty or the language has
// none, such as Kr. The result refers into the row, so it must not outlive it; a reload or reset
// of the table replaces the rows.
const std::string& WordingOf(const LocalizationData& row, Language language) {
    const std::string* wording = &row.TWN;
    switch (language) {
        case Language::zhCN: wording = &row.CHS; break;
        case Language::enUS: wording = &row.EN; break;
        case Language::JA: wording = &row.JP; break;
        default: break;
    }
    return wording->empty() ? row.TWN : *wording;
}

void ChangeLanguage(Language language) {
    // Saving comes first because each Refresh reads the language back from the preferences; the
    // other way round the texts would be drawn in the old one.
    LocalizeConfig::SaveLanguage(language);
    if (auto* manager = LocalizeManager::Instance()) manager->NotifyTextsRefresh();
}

const char* LanguageName(Language language) {
    switch (language) {
        case Language::zhTW: return "zhTW";
        case Language::zhCN: return "zhCN";
        case Language::enUS: return "enUS";
        case Language::JA: return "JA";
        case Language::Ca: return "Ca";
        case Language::Kr: return "Kr";
        case Language::Ru: return "Ru";
        case Language::Fr: return "Fr";
    }
    return "zhTW";
}

}  // namespace LocalizeUtility

void LoadLocalizationTable() {
    if (LocalizationDataSet::IsLoaded()) return;
    // Texts set before the table came in show their wording once it is here.
    LocalizationDataSet::GetLoadAsyncRequest(LocalizeConfig::TablePath, [] {
        if (auto* manager = LocalizeManager::Registered()) manager->NotifyTextsRefresh();
    });
}

LocalizeManager* LocalizeManager::Instance() {
    auto* registered = instance.get();
    if (!registered) Platform::Log::info("Singleton 'LocalizeManager' is not set as an instance in scene.");
    return registered;
}

void LocalizeManager::Awake() {
    // The first manager to wake stays registered; a later one only disables itself and is not kept
    // across scene loads.
    if (instance) {
        setEnabled(false);
        return;
    }
    instance.reset(this);
    engine().keepAcrossLoads(sceneObject());
    localizeHandlers.clear();
}

void LocalizeManager::OnDestroy() {
    // A duplicate that is destroyed must not unregister the manager in use.
    if (instance.get() == this) instance.reset();
}

void LocalizeManager::NotifyTextsRefresh() {
    // Iterates over a copy, so a handler that is added or removed during a Refresh does not
    // invalidate the loop.
    auto handlers = localizeHandlers;
    for (auto* handler : handlers) handler->Refresh();
}

void LocalizeText::OnEnable() {
    Platform::Text::OnEnable();
    // Registers even when refreshOnAwake is off, so the text still follows later language changes.
    if (auto* manager = LocalizeManager::Instance()) manager->Add(this);
    if (refreshOnAwake) text = LocalizeUtility::GetLocalize(localizeID);
}

void LocalizeText::OnDisable() {
    Platform::Text::OnDisable();
    if (auto* manager = LocalizeManager::Instance()) manager->Remove(this);
}

void LocalizeText::Refresh() { text = LocalizeUtility::GetLocalize(localizeID); }

void LocalizeText::SetLocalizeID(std::int32_t id, bool refresh) {
    localizeID = id;
    // Without refresh the old wording stays on screen until the next Refresh.
    if (refresh) Refresh();
}

void LocalizeHelper::Awake() {
    if (refreshOnAwake) Refresh();
}

void LocalizeHelper::Refresh() {
    if (auto* target = text.get()) target->text = LocalizeUtility::GetLocalize(localizeID);
}

}  // namespace Vellum
