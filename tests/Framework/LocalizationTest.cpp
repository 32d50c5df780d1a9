/*
 * Exercises the localization layer from table to screen: rows parsed from JSON, lookup by ID or
 * key in the current language, and text components that are filled again when the language
 * changes. The usual path is to load a table, create a LocalizeManager, bind a text, change the
 * language and read the text back. The table is static state, so tests that depend on its absence
 * or on a fresh load reset it first. Further tests need no engine and check number formatting and
 * the choice of language by locale, and two scans read the program's own sources for wordings and
 * keys.
 */
#include "Framework/Localization.hpp"
#include "Platform/Preferences.hpp"
#include "Support/EngineFixture.hpp"

using namespace Vellum;

namespace {

class LocalizationTest : public Testing::EngineFixture {
protected:
    // The single row has ID 7 and no Korean column, which the language cases below rely on. A
    // failing ASSERT_TRUE leaves this helper alone, so the calling test would carry on without a
    // table.
    void loadTable() {
        ASSERT_TRUE(LocalizationDataSet::LoadFromText(
            R"({"data":[{"ID":7,"TWN":"喵餅乾","CHS":"喵饼干","EN":"Cat Cookies","JP":"クッキー"}]})"));
    }
};

TEST_F(LocalizationTest, LooksUpTheColumnOfTheCurrentLanguage) {
    // After the reset the lookup must take its unloaded path: an empty string and an error, with
    // no exception.
    LocalizationDataSet::Reset();
    EXPECT_EQ(LocalizeUtility::GetLocalize(7), "");
    EXPECT_TRUE(log->containsError("LocalizationDataSet is not loaded yet."));
    loadTable();

    EXPECT_EQ(LocalizeUtility::GetCurrentLanguage(), Language::zhTW);
    EXPECT_EQ(LocalizeUtility::GetLocalize(7), "喵餅乾");
    // An ID without a row also gives an empty string, but logs an error that names the ID.
    EXPECT_EQ(LocalizeUtility::GetLocalize(8), "");
    EXPECT_TRUE(log->containsError("Localization data not found. ID:8"));

    // Kr stands for a language the row has no wording for: the result is empty, yet unlike a
    // missing ID it is not an error.
    const std::pair<Language, std::string> cases[] = {
        {Language::zhCN, "喵饼干"}, {Language::enUS, "Cat Cookies"}, {Language::JA, "クッキー"}, {Language::Kr, ""}};
    for (const auto& [language, expected] : cases) {
        // Drops the errors the lookups above have logged, so the check at the end of the pass
        // concerns this language alone.
        log->clear();
        LocalizeConfig::SaveLanguage(language);
        // The choice is stored as the enumerator's number, so renumbering Language would change
        // the meaning of preferences already saved.
        EXPECT_EQ(engine->preferences().GetInt("Localization"), static_cast<int>(language));
        EXPECT_EQ(LocalizeUtility::GetLocalize(7), expected);
        EXPECT_FALSE(log->containsError("")) << "no error for a language without a column";
    }
}

TEST_F(LocalizationTest, TextsRegisterWithTheManagerAndRefreshTogether) {
    loadTable();
    auto& label = engine->createObject("Label");
    // The object is inactive while the component is added and given its ID, so activation is the
    // first moment the text can resolve with that ID.
    label.SetActive(false);
    auto& text = label.addComponent<LocalizeText>();
    text.localizeID = 7;
    label.SetActive(true);
    // Read without stepping a frame: activation itself fills the text, even though no manager
    // exists and its absence is logged.
    EXPECT_EQ(text.text, "喵餅乾");
    EXPECT_TRUE(log->contains("Singleton 'LocalizeManager' is not set as an instance in scene."));

    auto& manager = engine->createObject("Localize").addComponent<LocalizeManager>();
    auto& second = engine->createObject("Second").addComponent<LocalizeManager>();
    frames();
    // The manager created first stays the instance; the later one is disabled instead of taking
    // its place.
    EXPECT_EQ(LocalizeManager::Instance(), &manager);
    EXPECT_FALSE(second.enabled());

    auto& registered = engine->createObject("Label2").addComponent<LocalizeText>();
    registered.SetLocalizeID(7, false);
    frames();
    // The handlers are keyed by the component's address, so an entry that outlived its component
    // would dangle. That is why hiding the object, further down, has to take the entry out.
    EXPECT_EQ(manager.localizeHandlers.count(&registered), 1u);
    // Saving the language and refreshing the texts are two separate calls here; ChangeLanguage,
    // used in later tests, gives both results in one.
    LocalizeConfig::SaveLanguage(Language::enUS);
    manager.NotifyTextsRefresh();
    EXPECT_EQ(registered.text, "Cat Cookies");
    registered.sceneObject().SetActive(false);
    EXPECT_EQ(manager.localizeHandlers.count(&registered), 0u);
}

TEST_F(LocalizationTest, HelperFillsItsTextWhenCreated) {
    loadTable();
    auto& object = engine->createObject("Helper");
    auto& label = object.addComponent<Platform::Text>();
    // Hidden before the helper is added, so that both its ID and its target text are set by the
    // time activation makes it write.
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
    // A table left in memory would make IsLoaded true at once, and the wait below would end before
    // the game's own table had arrived.
    LocalizationDataSet::Reset();
    LoadLocalizationTable();
    ASSERT_TRUE(stepUntil([] { return LocalizationDataSet::IsLoaded(); }));
    // Traditional Chinese and English are the required columns; the other languages may be empty
    // without failing here.
    for (const auto& row : LocalizationDataSet::GetAllData()) {
        EXPECT_FALSE(row.TWN.empty()) << row.ID;
        EXPECT_FALSE(row.EN.empty()) << row.ID;
    }

    auto& manager = engine->createObject("LocalizeManager").addComponent<LocalizeManager>();
    auto& label = engine->createObject("Label").addComponent<LocalizeText>();
    // With true the wording is there on the next line, with no frame stepped in between.
    label.SetLocalizeID(11, true);
    EXPECT_EQ(label.text, "探險");
    LocalizeUtility::ChangeLanguage(Language::enUS);
    EXPECT_EQ(label.text, "Adventure");
    EXPECT_EQ(engine->preferences().GetInt("Localization"), static_cast<int>(Language::enUS));
    (void)manager;
}

}  // namespace

#include "Framework/LocalizedText.hpp"


namespace {

// Fixture for texts bound by key to a plain Platform::Text, without a LocalizeText component.
class KeyedTextTest : public Testing::EngineFixture {
protected:
    // Row 1 takes three arguments, row 2 is a word to pass as one of them, and row 3 leaves its
    // English empty to exercise the fallback. The raw strings need the delimiter j because row 1
    // contains a closing parenthesis followed by a quote, which would end a plain raw string
    // early.
    void loadTable() {
        ASSERT_TRUE(LocalizationDataSet::LoadFromText(
            R"j({"data":[{"ID":1,"Key":"Quest.Progress","TWN":"戳戳{0}({1}/{2})","EN":"Tickle {0} ({1}/{2})"},)j"
            R"j({"ID":2,"Key":"Cat.Droplet","TWN":"小滴","EN":"Droplet"},)j"
            R"j({"ID":3,"Key":"Common.Go","TWN":"前往","EN":""}]})j"));
    }
    Platform::Text& makeText(const char* name) { return engine->createObject(name).addComponent<Platform::Text>(); }
};

// A keyed text shows its wording with its arguments (keyed ones resolved too), follows every
// change of language, waits for a table that is not in yet, and stops following once written past.
TEST_F(KeyedTextTest, ResolvesWhenSetAndAgainOnEveryChangeOfLanguage) {
    LocalizationDataSet::Reset();
    engine->createObject("LocalizeManager").addComponent<LocalizeManager>();
    auto& early = makeText("Early");
    SetText(early, "Common.Go");
    EXPECT_EQ(early.text, "") << "no table yet: the text waits";
    EXPECT_FALSE(log->containsError("")) << "waiting for the table is no error";
    loadTable();
    LocalizeManager::Instance()->NotifyTextsRefresh();  // what the table's arrival does
    EXPECT_EQ(early.text, "前往");

    auto& line = makeText("Line");
    // The first argument is itself a key, so it has to be kept as a key and resolved on each
    // refresh: {0} becomes 小滴 now and Droplet after the change to English, while 2 and 5 stay as
    // they are.
    SetText(line, "Quest.Progress", Key("Cat.Droplet"), 2, 5);
    auto& name = makeText("Name");
    // This wording brings its own two languages and needs no table row, yet it follows the
    // language like a keyed one.
    SetText(name, LocalText::both("伊拉", "Ira"));
    auto& player = makeText("Player");
    SetText(player, "Common.Go");
    // Plain text replaces the binding made on the line before; otherwise the change of language
    // below would overwrite the player's name.
    SetPlainText(player, "小明");
    EXPECT_EQ(line.text, "戳戳小滴(2/5)");
    EXPECT_EQ(name.text, "伊拉");

    LocalizeUtility::ChangeLanguage(Language::enUS);
    EXPECT_EQ(line.text, "Tickle Droplet (2/5)");
    EXPECT_EQ(name.text, "Ira");
    EXPECT_EQ(early.text, "前往") << "a row without English shows its Chinese";
    EXPECT_EQ(player.text, "小明") << "data stays as it is";
    // Tr returns the finished string without binding a component. The plain string Ira goes in
    // unchanged, where Key would have been looked up.
    EXPECT_EQ(Tr("Quest.Progress", "Ira", 1, 3), "Tickle Ira (1/3)");

    // This assignment bypasses SetText and SetPlainText, so the binding gets no notice of it and
    // still must not overwrite the text at the next refresh. The name checked beside it does
    // change, which proves the refresh ran.
    line.text = "written by hand";
    LocalizeUtility::ChangeLanguage(Language::zhTW);
    EXPECT_EQ(line.text, "written by hand");
    EXPECT_EQ(name.text, "伊拉");

    auto& missing = makeText("Missing");
    // An unknown key is shown as it stands and logged, whereas an unknown ID gives an empty
    // string.
    SetText(missing, "No.Such.Key");
    EXPECT_EQ(missing.text, "No.Such.Key");
    EXPECT_TRUE(log->containsError("Localization key not found: No.Such.Key"));
}

// A copy of a template carries the binding to its own text; a hidden text catches up when shown.
TEST_F(KeyedTextTest, CopiesAndHiddenTextsFollowTheLanguage) {
    engine->createObject("LocalizeManager").addComponent<LocalizeManager>();
    loadTable();
    auto& original = makeText("Template");
    SetText(original, "Cat.Droplet");
    auto& copy = engine->instantiate(original.sceneObject());
    auto* copied = copy.getComponent<Platform::Text>();
    ASSERT_NE(copied, nullptr);
    // The copy is hidden during the change of language, so its text can be right later only if
    // activation resolves the key again.
    copy.SetActive(false);
    LocalizeUtility::ChangeLanguage(Language::enUS);
    EXPECT_EQ(original.text, "Droplet");
    copy.SetActive(true);
    EXPECT_EQ(copied->text, "Droplet");
    // Had the copy shared its binding with the template, this call would have changed what the
    // template shows.
    SetText(*copied, "Common.Go");
    EXPECT_EQ(original.text, "Droplet") << "setting the copy leaves the template alone";
}

// Pure functions: the language is passed in as an argument, so neither engine nor table is needed.
TEST(TextFormat, PlaceholdersAndCounters) {
    EXPECT_EQ(FormatText("{0}/{1} {0}", {"a", "b"}), "a/b a");
    // Three cases left as written: an index beyond the single argument, a name instead of a
    // number, and a brace that is not closed.
    EXPECT_EQ(FormatText("{2} {x} {", {"a"}), "{2} {x} {") << "what has no argument stays";
    // Below 100,000 the number is written in full, with commas in English alone. From there on it
    // is shortened to one decimal, cut off and not rounded, and a zero decimal is dropped: 999,999
    // gives 999.9K, not 1000K. Chinese units step by ten thousand, so 123,456,789 is 1.2億.
    // INT64_MIN is included because its positive counterpart does not fit the type, so simply
    // negating it would overflow.
    const struct {
        std::int64_t number;
        const char* english;
        const char* chinese;
    } cases[] = {
        {0, "0", "0"},
        {99'999, "99,999", "99999"},
        {100'000, "100K", "10萬"},
        {999'999, "999.9K", "99.9萬"},
        {12'345'678, "12.3M", "1234.5萬"},
        {123'456'789, "123.4M", "1.2億"},
        {2'000'000'000, "2B", "20億"},
        {-12'345'678, "-12.3M", "-1234.5萬"},
        {INT64_MIN, "-9223372T", "-9223372兆"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompactNumber(c.number, Language::enUS), c.english) << c.number;
        EXPECT_EQ(CompactNumber(c.number, Language::zhTW), c.chinese) << c.number;
    }
    EXPECT_EQ(GroupedNumber(123'456'789), "123,456,789");
}

}  // namespace

#include "Support/TestPaths.hpp"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Returns a set, so a translation may reorder or repeat its placeholders; a difference shows up
// when one language uses a number the other lacks.
std::set<std::string> placeholders(const std::string& text) {
    std::set<std::string> found;
    static const std::regex placeholder(R"(\{[0-9]+\})");
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) found.insert(it->str());
    return found;
}

// Every row of the game's table has a key and both languages with the same {n}, and every key
// the code sets a text by is in the table.
TEST_F(LocalizationTest, EveryRowHasBothLanguagesAndEveryKeyTheCodeUsesExists) {
    LocalizationDataSet::Reset();
    LoadLocalizationTable();
    ASSERT_TRUE(stepUntil([] { return LocalizationDataSet::IsLoaded(); }));
    std::set<std::string> keys;
    for (const auto& row : LocalizationDataSet::GetAllData()) {
        EXPECT_FALSE(row.Key.empty()) << "row " << row.ID << " has no key";
        // insert reports false in second when the key is already there, which exposes duplicates
        // while building the set the source scan checks against.
        EXPECT_TRUE(keys.insert(row.Key).second) << "key " << row.Key << " appears twice";
        EXPECT_FALSE(row.TWN.empty()) << row.Key << " has no Traditional Chinese";
        EXPECT_FALSE(row.EN.empty()) << row.Key << " has no English";
        EXPECT_EQ(placeholders(row.TWN), placeholders(row.EN)) << row.Key << ": the two languages' {n} differ";
    }

    // A key is a literal shaped "Area.Name" (comments left out, and a key's prefix that code
    // completes with " + id"); the code holds no other such literal.
    const std::regex keyLiteral(R"re("([A-Z][A-Za-z]*\.[A-Z][A-Za-z0-9]*(?:\.[A-Za-z0-9]+)*)"(?!\s*\+))re");
    // The sources are read at run time from the src folder beside the tests' folder; if it is
    // missing, the directory iterator throws and the test fails.
    const auto srcDir = Testing::sourceDir().parent_path() / "src";
    int used = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(srcDir)) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".hpp") continue;
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            const auto comment = line.find("//");
            const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
            // Capture 1 is the key without its quotes: "Quest.Progress" matches, "icon.png" does
            // not, as both parts must start with a capital. The iterators point into code, so it
            // has to stay a named string for the whole loop.
            for (std::sregex_iterator it(code.begin(), code.end(), keyLiteral), end; it != end; ++it) {
                ++used;
                EXPECT_TRUE(keys.count((*it)[1].str()))
                    << entry.path().filename().string() << ":" << number << " uses the key " << (*it)[1]
                    << ", which the table lacks";
            }
        }
    }
    // Without this, a wrong folder or a pattern that matches nothing would pass, since no key
    // would have been checked.
    EXPECT_GT(used, 0) << "the scan found the code's keys";
}

// A Han character or a Chinese punctuation mark (U+3000 to U+9FFF, the full-width forms).
bool holdsChinese(const std::string& text) {
    // Written as i + 2 < size because size() - 2 would wrap around for texts shorter than two
    // bytes. Stepping byte by byte is enough: UTF-8 continuation bytes lie in 0x80 to 0xBF and
    // cannot be mistaken for the lead bytes tested below.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        // U+3000 is E3 80 80 and U+9FFF is E9 BF BF, so the lead byte decides alone; 喵, for
        // instance, is E5 96 B5. Japanese kana also start with E3 and count too.
        if (b0 >= 0xE3 && b0 <= 0xE9) return true;
        // EF alone is too broad, so the second byte narrows it to U+FF00 to U+FF7F; the full-width
        // comma is EF BC 8C.
        if (b0 == 0xEF && (b1 == 0xBC || b1 == 0xBD)) return true;
    }
    return false;
}

// The screens set every wording by key: a Chinese literal in a screen's builder would show
// Chinese to an English player. Asset paths (named in Chinese) are not wordings.
TEST(ScreenTexts, TheScreensHoldNoWordingOfTheirOwn) {
    // The pattern steps over backslash escapes, so an escaped quote does not end the literal.
    const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    const auto scenesDir = Testing::sourceDir().parent_path() / "src" / "Scenes";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scenesDir)) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".hpp") continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            const auto comment = line.find("//");
            const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
            for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it) {
                const std::string text = (*it)[1].str();
                // A slash or .png marks the literal as an asset path, which may hold Chinese.
                const bool path = text.find('/') != std::string::npos || text.find(".png") != std::string::npos;
                const bool wording = holdsChinese(text);
                EXPECT_FALSE(wording && !path) << entry.path().filename().string() << ":" << number
                                               << " shows its own wording \"" << text << "\" (set it by key)";
            }
        }
    }
    // Keeps the test from passing on a folder where it found no source to scan.
    EXPECT_GT(files, 0);
}

}  // namespace

namespace {

// The first language follows the system's locale until the player chooses one.
TEST(LanguageOfLocale, ChineseLocalesGiveTraditionalChineseEnglishOnesEnglishAndTheRestTheDefault) {
    // The part before the underscore, hyphen or end must be exactly zh or en, so eng and zhx_TW
    // fall to the default. Simplified locales such as zh_CN also give zhTW.
    const std::pair<const char*, Language> cases[] = {
        {"zh_TW.UTF-8", Language::zhTW}, {"zh_HK.UTF-8", Language::zhTW}, {"zh_CN.UTF-8", Language::zhTW},
        {"zh", Language::zhTW},          {"en_US.UTF-8", Language::enUS}, {"en_GB", Language::enUS},
        {"en", Language::enUS},          {"en-US", Language::enUS},       {"ja_JP.UTF-8", Language::zhTW},
        {"C.UTF-8", Language::zhTW},     {"POSIX", Language::zhTW},       {"", Language::zhTW},
        {"eng", Language::zhTW},         {"zhx_TW", Language::zhTW},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(LanguageOfLocale(locale, Language::zhTW), language) << locale;
    // A different default shows that the fallback is the value passed in, not a fixed language.
    EXPECT_EQ(LanguageOfLocale("fr_FR.UTF-8", Language::enUS), Language::enUS) << "any other locale: the default";
}

}  // namespace
