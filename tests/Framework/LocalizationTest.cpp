/*
 * Exercises the localization table, the lookup of texts by ID or by wording, and the components
 * that show them. A test loads a table first, either the one-row literal or the game's own, and
 * the language saved in the preferences then picks the column. Texts register with a
 * LocalizeManager, which refreshes them together when the language changes. The table is static
 * state, so it is loaded or reset explicitly and not through the engine.
 */
#include "Framework/Localization.hpp"
#include "Platform/Preferences.hpp"
#include "Support/EngineFixture.hpp"

using namespace Vellum;

namespace {

class LocalizationTest : public Testing::EngineFixture {
protected:
    void loadTable() {
        ASSERT_TRUE(LocalizationDataSet::LoadFromText(
            R"({"data":[{"ID":7,"TWN":"喵餅乾","CHS":"喵饼干","EN":"Cat Cookies","JP":"クッキー"}]})"));
    }
};

TEST_F(LocalizationTest, LooksUpTheColumnOfTheCurrentLanguage) {
    EXPECT_EQ(LocalizeUtility::GetLocalize(7), "");
    EXPECT_TRUE(log->containsError("LocalizationDataSet is not loaded yet."));
    loadTable();

    EXPECT_EQ(LocalizeUtility::GetCurrentLanguage(), Language::zhTW);
    EXPECT_EQ(LocalizeUtility::GetLocalize(7), "喵餅乾");
    EXPECT_EQ(LocalizeUtility::GetLocalize(8), "");
    EXPECT_TRUE(log->containsError("Localization data not found. ID:8"));

    const std::pair<Language, std::string> cases[] = {
        {Language::zhCN, "喵饼干"}, {Language::enUS, "Cat Cookies"}, {Language::JA, "クッキー"}, {Language::Kr, ""}};
    for (const auto& [language, expected] : cases) {
        // Cleared in each round so that errors from earlier lookups, such as the one for ID 8, do
        // not count against this language.
        log->clear();
        LocalizeConfig::SaveLanguage(language);
        EXPECT_EQ(engine->preferences().GetInt("Localization"), static_cast<int>(language));
        EXPECT_EQ(LocalizeUtility::GetLocalize(7), expected);
        EXPECT_FALSE(log->containsError("")) << "no error for a language without a column";
    }
}

TEST_F(LocalizationTest, TextsRegisterWithTheManagerAndRefreshTogether) {
    loadTable();
    auto& label = engine->createObject("Label");
    // Inactive until localizeID is set, because the text is filled on activation.
    label.SetActive(false);
    auto& text = label.addComponent<LocalizeText>();
    text.localizeID = 7;
    label.SetActive(true);
    EXPECT_EQ(text.text, "喵餅乾");
    // Without a manager in the scene the text still fills itself; the missing manager only leaves
    // a log message.
    EXPECT_TRUE(log->contains("Singleton 'LocalizeManager' is not set as an instance in scene."));

    auto& manager = engine->createObject("Localize").addComponent<LocalizeManager>();
    // With two managers the first stays the instance and the second ends up disabled.
    auto& second = engine->createObject("Second").addComponent<LocalizeManager>();
    frames();
    EXPECT_EQ(LocalizeManager::Instance(), &manager);
    EXPECT_FALSE(second.enabled());

    auto& registered = engine->createObject("Label2").addComponent<LocalizeText>();
    registered.SetLocalizeID(7, false);
    frames();
    EXPECT_EQ(manager.localizeHandlers.count(&registered), 1u);
    // Saving and refreshing are separate steps here; ChangeLanguage, used in the last test, does
    // both in one call.
    LocalizeConfig::SaveLanguage(Language::enUS);
    manager.NotifyTextsRefresh();
    EXPECT_EQ(registered.text, "Cat Cookies");
    // Deactivating takes the text out of the manager's handlers, so a later refresh no longer
    // reaches it.
    registered.sceneObject().SetActive(false);
    EXPECT_EQ(manager.localizeHandlers.count(&registered), 0u);
}

TEST_F(LocalizationTest, HelperFillsItsTextWhenCreated) {
    loadTable();
    auto& object = engine->createObject("Helper");
    auto& label = object.addComponent<Platform::Text>();
    object.SetActive(false);
    auto& helper = object.addComponent<LocalizeHelper>();
    helper.localizeID = 7;
    helper.text = &label;
    object.SetActive(true);
    EXPECT_EQ(label.text, "喵餅乾");
}

}  // namespace

namespace {

// The game's own table carries an English wording for every text it shows through it.
TEST_F(LocalizationTest, TheGamesTableTranslatesItsTextsAndAChangeOfLanguageRefreshesThem) {
    // Drops any table that is already loaded, so IsLoaded below can only turn true through the
    // load started here.
    LocalizationDataSet::Reset();
    LoadLocalizationTable();
    ASSERT_TRUE(stepUntil([] { return LocalizationDataSet::IsLoaded(); }));
    for (const auto& row : LocalizationDataSet::GetAllData()) {
        EXPECT_FALSE(row.TWN.empty()) << row.ID;
        EXPECT_FALSE(row.EN.empty()) << row.ID;
    }
    // The {0} and {1} placeholders must come through translation unchanged, since they are filled
    // in afterwards.
    const std::string line = "戳戳小滴({0}/{1})";
    EXPECT_EQ(LocalizeUtility::Translate(line), line);
    // A wording that is not in the table comes back as it was given.
    EXPECT_EQ(LocalizeUtility::Translate("no such text"), "no such text");

    auto& manager = engine->createObject("LocalizeManager").addComponent<LocalizeManager>();
    auto& label = engine->createObject("Label").addComponent<LocalizeText>();
    // The label is checked with no frame in between, so this call has to fill the text at once.
    label.SetLocalizeID(11, true);
    EXPECT_EQ(label.text, "探險");
    LocalizeUtility::ChangeLanguage(Language::enUS);
    EXPECT_EQ(label.text, "Adventure");
    EXPECT_EQ(LocalizeUtility::Translate(line), "Tickle Droplet ({0}/{1})");
    EXPECT_EQ(engine->preferences().GetInt("Localization"), static_cast<int>(Language::enUS));
    (void)manager;
}

}  // namespace
