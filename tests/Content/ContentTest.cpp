// The shipped game content: every data asset parses, and every picture, animation set and
// sound that the game looks up by name is where the game's loaders look for it.

#include "Platform/Assets.hpp"
#include "Platform/MainThreadQueue.hpp"
#include "Platform/Render/Texture.hpp"
#include "Platform/Render/TextureCache.hpp"
#include "Platform/Skeleton/SkeletonData.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using Vellum::Platform::AssetLoader;
using Vellum::Platform::MainThreadQueue;
using Vellum::Platform::SkeletonData;
using Vellum::Platform::TextureCache;

// Paths are written as the game passes them to its loader, which searches the asset directories
// given in the fixture's constructor.
const char* const kCats = "Assets/Resources_moved/Rigging_Animations/Cats/cats_database.json";
const char* const kGifts = "Assets/Resources_moved/禮物/gift_database.json";
const char* const kMaps = "Assets/Resources_moved/探索/adventure_maps.json";
const char* const kIntroductions = "Assets/Resources_moved/Rigging_Animations/Cats/cat_introductions.json";
const char* const kStoryQuests = "Assets/Resources_moved/任務系統/story_quests.json";
const char* const kSummonTable = "Assets/Resources_moved/召喚/gacha_database.json";
const char* const kLocalization = "Assets/Resources_moved/Localization/LocalizationDataSet.json";
// A folder prefix, not a file: the tests append an icon name and ".png", so the closing slash is
// needed.
const char* const kShopIcons = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/";

// The catalogues store numbers as JSON numbers or as decimal text; the game reads both.
std::optional<int> asInt(const json& value) {
    // A JSON number with a fraction, such as 1.5, is neither an integer nor a string and gives no
    // value.
    if (value.is_number_integer()) return value.get<int>();
    if (!value.is_string()) return std::nullopt;
    const auto& s = value.get_ref<const std::string&>();
    int out = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be the number: "12" gives 12, while "12a" stops early at the "a" and
    // gives nothing. Empty text, a leading space and a value too large for int fail as well.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return out;
}

// Text comes back without quotes; other values come back as their JSON form, so the number 30
// becomes "30". That lets ids be used in messages and file names however they are stored.
std::string asText(const json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// The part of a catalogue entry that the other tests need, chiefly to build file names and look up
// ids.
struct Cat {
    int id = 0;
    std::string name;
    std::string tier;
};

class Content : public ::testing::Test {
protected:
    Content()
        : loader_({VELLUM_TEST_GENERATED_ASSET_DIR, VELLUM_TEST_ASSET_DIR}, queue_), textures_(loader_, queue_) {}

    // Every failure is recorded here and an empty object is returned in place of the document. The
    // third argument of parse turns exceptions off, so bad JSON comes back as a discarded value
    // instead of being thrown.
    json load(const std::string& path) {
        auto result = loader_.readText(path);
        EXPECT_TRUE(result.success) << result.error;
        if (!result.success) return json::object();
        auto parsed = json::parse(result.text, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << path << " is not valid JSON";
        return parsed.is_discarded() ? json::object() : parsed;
    }

    std::vector<Cat> cats() {
        std::vector<Cat> out;
        const json doc = load(kCats);
        // An id that cannot be read becomes -1 so the cat still stays in the list and its pictures
        // are checked.
        for (const auto& c : doc["collections"]) out.push_back({asInt(c["id"]).value_or(-1), asText(c["name"]), asText(c["tier"])});
        return out;
    }

    // A picture is found the way the game's sprite loads find it, and decodes.
    void expectPicture(const std::string& path) {
        std::string error;
        auto texture = textures_.texture(path, &error);
        EXPECT_TRUE(texture) << error;
        if (texture) {
            EXPECT_GT(texture->width(), 0) << path;
        }
        // Emptying the cache after each picture keeps the decoded images from piling up over the
        // several pictures of every cat, and makes a repeated path load afresh.
        textures_.clear();
    }

    // An animation set, read by the skeletal runtime's own parser.
    std::shared_ptr<SkeletonData> skeleton(const std::string& path) {
        // Returns null after recording the failure, so callers assert on the result before they
        // use it.
        auto text = loader_.readText(path);
        EXPECT_TRUE(text.success) << text.error;
        if (!text.success) return nullptr;
        std::string error;
        auto data = SkeletonData::parse(text.text, error);
        EXPECT_TRUE(data) << path << ": " << error;
        return data;
    }

    // Walks every skin, then each slot in it, then each named attachment, so a picture worn in
    // only one skin is checked too.
    void expectAttachmentPictures(const SkeletonData& data) {
        for (const auto& skin : data.skins)
            for (const auto& [slot, attachments] : skin.attachments)
                for (const auto& [name, attachment] : attachments) expectPicture(attachment.image);
    }

    // The declaration order matters: the loader is built from the queue and the texture cache from
    // both, and C++ constructs members in this order whatever the initializer list says.
    // Destruction runs in reverse, so the queue outlives its users.
    MainThreadQueue queue_;
    AssetLoader loader_;
    TextureCache textures_;
};

TEST_F(Content, CatCatalogueHoldsTheCatsTheGameNames) {
    const json doc = load(kCats);
    ASSERT_TRUE(doc.contains("collections"));
    const char* const keys[] = {"id", "name", "tier", "experimentPoints", "level", "levelUpgradeRequiredAmount",
                                "friendshipLevel", "friendshipPoints", "starLevel", "starFragments",
                                "starUpgradeRequiredAmount", "attackPoints", "catLootSpriteIndex"};
    std::set<int> ids;
    std::set<std::string> names;
    std::map<std::string, int> perTier;
    for (const auto& c : doc["collections"]) {
        for (const char* key : keys) {
            // This has to stop the test, not just record a failure, because reading an absent key
            // from a const json object with operator[] is not allowed.
            ASSERT_TRUE(c.contains(key)) << c.dump() << " lacks " << key;
            // Name and tier are the only text fields; the other keys must hold something asInt can
            // read.
            if (std::string(key) != "name" && std::string(key) != "tier") {
                EXPECT_TRUE(asInt(c[key])) << key << " of " << c.dump();
            }
        }
        // The insert reports false when the value is already in the set, which is how a duplicate
        // shows up.
        EXPECT_TRUE(ids.insert(*asInt(c["id"])).second) << "duplicate id " << c["id"];
        EXPECT_TRUE(names.insert(asText(c["name"])).second) << "duplicate name " << c["name"];
        EXPECT_GE(*asInt(c["level"]), 1);
        ++perTier[asText(c["tier"])];
    }
    EXPECT_GE(ids.size(), 40u);
    for (const auto& [tier, count] : perTier) {
        EXPECT_TRUE(tier == "S" || tier == "A" || tier == "B" || tier == "C" || tier == "D") << tier;
    }
    // Counting through the map gives 0 for a tier that no cat has, so these comparisons need no
    // separate lookup.
    EXPECT_LT(perTier["S"], perTier["C"]);
    EXPECT_LT(perTier["S"], perTier["D"]);
    EXPECT_GT(perTier["C"] + perTier["D"], perTier["S"] + perTier["A"] + perTier["B"]) << "most cats are C and D";

    EXPECT_TRUE(ids.count(5)) << "cat 5 is the default profile picture";
    EXPECT_TRUE(names.count("小滴")) << "the first cat a new player receives";
    // The id and the name must belong to the same entry. Checking the two sets separately would
    // also pass if cat 30 had another name and 伊拉 another id.
    bool ira = false;
    for (const auto& c : cats()) ira = ira || (c.id == 30 && c.name == "伊拉");
    EXPECT_TRUE(ira) << "cat 30 is 伊拉, found on the first adventure";
}

TEST_F(Content, EveryCatHasItsPictures) {
    for (const auto& cat : cats()) {
        // Adds the cat's name to any failure inside the loop, since the checks below are the same
        // for each cat.
        SCOPED_TRACE(cat.name);
        expectPicture("Assets/Resources_moved/頭貼/" + cat.name + ".png");
        expectPicture("Assets/Resources_moved/頭貼/" + cat.name + "★.png");
        expectPicture("Cat/" + cat.name + ".png");
        expectPicture("Cat/x" + cat.name + ".png");
        // The tier is part of this file name, so moving a cat to another tier in the catalogue
        // also requires its picture to be renamed.
        expectPicture("喵喵收藏冊/圖鑑(新)/" + cat.tier + " " + cat.name + ".png");
        expectPicture("Item/CatDropItem/" + cat.name + "_道具.png");
    }
}

TEST_F(Content, EveryCatHasAnAnimationSetWithSixAnimationsAndTwoSkins) {
    for (const auto& cat : cats()) {
        SCOPED_TRACE(cat.name);
        auto data = skeleton("Rigging_Animations/Cats/Cats_AssetBundle/" + cat.name + "/" + cat.name + "_SkeletonData.asset");
        ASSERT_TRUE(data);
        for (const char* name : {"idle", "tickle", "pet", "pet_failed", "sleep", "happy"}) {
            const auto* animation = data->findAnimation(name);
            // Asserted because the next line reads through the pointer.
            ASSERT_TRUE(animation) << name;
            EXPECT_GT(animation->duration, 0) << name;
        }
        const int eyes = data->findSlot("eyes");
        const auto* sleep = data->findAnimation("sleep");
        // The sleep animation may hold timelines for several slots. Only one on the eyes slot
        // counts, and its first key must be at time 0; a later first key would leave the eyes open
        // when the animation starts.
        bool eyesClosed = false;
        for (const auto& timeline : sleep->slots) {
            eyesClosed = eyesClosed || (timeline.slot == eyes && !timeline.attachment.empty() &&
                                        timeline.attachment[0].time == 0 && timeline.attachment[0].name == "eyes_closed");
        }
        EXPECT_TRUE(eyesClosed) << "a sleeping cat has its eyes closed";

        const int accessory = data->findSlot("accessory");
        // A slot that is not found gives a negative index, which could not be used for the two
        // skin lookups below.
        ASSERT_GE(accessory, 0);
        const auto* yes = data->findSkin("yes");
        const auto* no = data->findSkin("no");
        ASSERT_TRUE(yes && no);
        // The same slot and attachment name are looked up in both skins, so the equipment shows or
        // hides purely by switching skin.
        EXPECT_TRUE(yes->find(accessory, "accessory")) << "skin yes wears the equipment";
        EXPECT_FALSE(no->find(accessory, "accessory"));
        expectAttachmentPictures(*data);
    }
}

TEST_F(Content, SummoningStoneHasItsAnimation) {
    auto data = skeleton("Assets/Resources_moved/Tutorial/TeleStone/TeleStone_SkeletonData.asset");
    ASSERT_TRUE(data);
    // "1" is the animation's name in the data, not an index.
    const auto* summon = data->findAnimation("1");
    ASSERT_TRUE(summon);
    EXPECT_GT(summon->duration, 0);
    expectAttachmentPictures(*data);
}

TEST_F(Content, GiftCatalogueHasPricesPicturesAndTheBonusSteps) {
    const json doc = load(kGifts);
    const char* const keys[] = {"id", "name", "grantExperiences", "cost", "costType", "giftType", "multiplierRate", "count"};
    // Gifts fall into two kinds by giftType: "N" entries are counted as ordinary gifts, and "M"
    // entries supply the bonus steps by their multiplier.
    int ordinary = 0;
    std::set<std::string> ordinaryCostTypes;
    std::set<int> bonusSteps;
    bool yarnBall = false;
    for (const auto& g : doc["data"]) {
        SCOPED_TRACE(g.dump());
        for (const char* key : keys) ASSERT_TRUE(g.contains(key)) << key;
        const std::string type = asText(g["giftType"]), costType = asText(g["costType"]);
        EXPECT_TRUE(costType == "cookie" || costType == "gem");
        // An unreadable number becomes 0 here and fails the same check as a price of zero.
        EXPECT_GT(asInt(g["cost"]).value_or(0), 0);
        EXPECT_GT(asInt(g["grantExperiences"]).value_or(0), 0);
        if (type == "N") {
            ++ordinary;
            ordinaryCostTypes.insert(costType);
        } else if (type == "M") {
            // An unreadable rate goes in as -1, which makes the comparison with the expected steps
            // fail below.
            bonusSteps.insert(asInt(g["multiplierRate"]).value_or(-1));
        } else {
            ADD_FAILURE() << "giftType " << type;
        }
        yarnBall = yarnBall || (asInt(g["id"]) == 100 && asText(g["name"]) == "毛線球");
        expectPicture("Assets/Resources_moved/禮物/" + asText(g["name"]) + ".png");
        // The currency icon is named after the cost type, so a new costType needs a picture with
        // that name.
        expectPicture(kShopIcons + costType + ".png");
    }
    EXPECT_GE(ordinary, 12);
    // Only ordinary gifts feed this set, so both currencies must be usable outside the bonus
    // entries.
    EXPECT_EQ(ordinaryCostTypes, (std::set<std::string>{"cookie", "gem"}));
    // The set must match exactly: a missing step and an extra one both fail, while two gifts
    // sharing a step pass.
    EXPECT_EQ(bonusSteps, (std::set<int>{1, 10, 50, 100, 1000}));
    EXPECT_TRUE(yarnBall) << "gift 100 is 毛線球";
}

TEST_F(Content, SummonTableCoversEveryMonthWithWeightsOfOneHundred) {
    const json doc = load(kSummonTable);
    std::set<int> catIds, giftIds;
    for (const auto& c : cats()) catIds.insert(c.id);
    // The document is kept in a variable because looping directly over load(kGifts)["data"] would,
    // before C++23, walk into a temporary that is already destroyed.
    const json gifts = load(kGifts);
    for (const auto& g : gifts["data"]) giftIds.insert(*asInt(g["id"]));
    std::map<int, int> months;
    std::set<std::string> costTypes;
    for (const auto& entry : doc["data"]) {
        // Entries carry their whole reward list, so the trace is cut to the first 120 bytes to
        // keep failures readable.
        SCOPED_TRACE(entry.dump().substr(0, 120));
        // One entry may serve several months; each month it names is counted, and the totals are
        // checked after the loop.
        for (const auto& m : entry["availableMonths"]) ++months[m.get<int>()];
        costTypes.insert(asText(entry["costType"]));
        EXPECT_GT(asInt(entry["baseCost"]).value_or(0), 0);
        const auto& rewards = entry["availableGachaRewards"];
        // Asserted because the first two rewards are read by position next, and their order
        // carries meaning.
        ASSERT_GE(rewards.size(), 2u);
        EXPECT_EQ(rewards[0]["type"], "cat") << "entry 0 is the featured cat";
        EXPECT_EQ(rewards[1]["type"], "cat");
        int weights = 0;
        for (const auto& r : rewards) {
            // A weight that cannot be read adds 0, so it shows up as a total that misses 100.
            // Weights of 60, 30 and 10 would pass; changing the 10 to 15 gives 105 and fails.
            weights += asInt(r["probability"]).value_or(0);
            EXPECT_GT(asInt(r["count"]).value_or(0), 0);
            // The type decides what the id means: a number from the cat or gift catalogue, or, for
            // a balance, the name of its icon.
            const std::string type = asText(r["type"]), id = asText(r["id"]);
            if (type == "cat") {
                EXPECT_TRUE(catIds.count(asInt(r["id"]).value_or(-1))) << id;
            } else if (type == "item") {
                EXPECT_TRUE(giftIds.count(asInt(r["id"]).value_or(-1))) << id;
            } else if (type == "balance") {
                expectPicture(kShopIcons + id + ".png");
            } else {
                ADD_FAILURE() << "reward type " << type;
            }
        }
        EXPECT_EQ(weights, 100);
    }
    // A month that no entry covers reads as 0 and a month covered twice as 2, so exactly one table
    // entry must apply at any time of the year.
    for (int month = 1; month <= 12; ++month) EXPECT_EQ(months[month], 1) << "month " << month;
    EXPECT_TRUE(costTypes.count("gem"));
    EXPECT_TRUE(costTypes.size() > 1) << "some months cost summon tickets";
}

TEST_F(Content, AdventureMapsGiveKnownCatsAndHaveTheirPictures) {
    const json doc = load(kMaps);
    std::set<int> catIds;
    for (const auto& c : cats()) catIds.insert(c.id);
    // The exact size is asserted before the first map is read by index.
    ASSERT_EQ(doc["data"].size(), 7u);
    // Order matters in this file: the first cat of the first map is the one expected. An id that
    // cannot be read compares unequal to 30.
    EXPECT_EQ(asInt(doc["data"][0]["obtainableCats"][0]), 30) << "the first adventure finds cat 30";
    for (const auto& map : doc["data"]) {
        const std::string name = asText(map["name"]);
        SCOPED_TRACE(name);
        EXPECT_FALSE(map["obtainableCats"].empty());
        for (const auto& id : map["obtainableCats"]) EXPECT_TRUE(catIds.count(asInt(id).value_or(-1))) << id;
        // The map's name is both the folder and the start of the file names, so a renamed map
        // needs all three changed together.
        expectPicture("Assets/Resources_moved/探索/" + name + "/" + name + ".png");
        expectPicture("Assets/Resources_moved/探索/" + name + "/" + name + "背景.png");
    }
}

TEST_F(Content, EveryCatHasAnIntroductionWithThreeLetters) {
    const json doc = load(kIntroductions);
    for (const auto& cat : cats()) {
        // Introductions are keyed by the cat's name, not its id, so renaming a cat means renaming
        // its entry here too.
        ASSERT_TRUE(doc["data"].contains(cat.name)) << cat.name;
        for (const char* key : {"introduction", "level1Letter", "level50Letter", "level150Letter"}) {
            const auto& entry = doc["data"][cat.name];
            EXPECT_TRUE(entry.contains(key) && !asText(entry[key]).empty()) << cat.name << " " << key;
        }
    }
}

// Whether `text` holds a Han character (the CJK ideograph blocks).
bool holdsHan(const std::string& text) {
    // The bound is written as i + 2 < size because size - 2 would wrap round to a huge number for
    // texts under two bytes. Stepping byte by byte is fine: UTF-8 continuation bytes lie between
    // 0x80 and 0xBF and cannot be taken for the lead bytes sought.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        // Lead bytes E3 to E9 open three-byte characters, and the test on the second byte starts
        // the range at U+3400. So 喵 (E5 96 B5) is found, while the comma 、 (E3 80 81) and Japanese
        // kana, which lie below that, are not.
        if (b0 >= 0xE3 && b0 <= 0xE9 && !(b0 == 0xE3 && static_cast<unsigned char>(text[i + 1]) < 0x90)) return true;
    }
    return false;
}

// Every name and text a catalogue shows carries its English beside it ("nameEN" beside
// "name"), written out and in English letters: an entry without one would show Chinese to an
// English player.
TEST_F(Content, EveryCatalogueTextHasItsEnglish) {
    // One row per file: where it is, the key its entries sit under, and the fields that need an
    // English partner.
    struct Catalogue {
        const char* path;
        const char* list;
        std::vector<const char*> fields;
    };
    const Catalogue catalogues[] = {
        {kCats, "collections", {"name"}},
        {kGifts, "data", {"name"}},
        {kMaps, "data", {"name"}},
        {kIntroductions, "data", {"introduction", "level1Letter", "level50Letter", "level150Letter"}},
        {kStoryQuests, "data", {"questName", "storyContent"}},
    };
    for (const Catalogue& catalogue : catalogues) {
        SCOPED_TRACE(catalogue.path);
        const json doc = load(catalogue.path);
        // An empty list would run no checks at all below and pass unnoticed.
        ASSERT_FALSE(doc[catalogue.list].empty());
        // items() handles both shapes in use: for an array the key is the position as text, while
        // the introductions are an object whose keys are cat names.
        for (const auto& [key, entry] : doc[catalogue.list].items()) {
            for (const char* field : catalogue.fields) {
                const std::string english = field + std::string("EN");
                ASSERT_TRUE(entry.contains(field)) << key << " has no " << field;
                // A missing English field becomes empty text, so it is reported by the next check
                // together with the original text.
                const std::string text = entry.contains(english) ? asText(entry[english]) : std::string();
                EXPECT_FALSE(text.empty()) << asText(entry[field]) << " has no " << english;
                EXPECT_FALSE(holdsHan(text)) << asText(entry[field]) << ": its " << english << " \"" << text << "\" is not English";
            }
        }
    }
}

TEST_F(Content, StoryQuestsTablesAndLocalizationLoad) {
    std::set<std::string> catNames;
    for (const auto& c : cats()) catNames.insert(c.name);
    const json quests = load(kStoryQuests);
    ASSERT_FALSE(quests["data"].empty());
    for (const auto& q : quests["data"]) {
        for (const char* key : {"id", "questName", "trackingData", "targetProgress", "triggerCat", "storyContent", "gemCounts"})
            ASSERT_TRUE(q.contains(key)) << key << " in " << q.dump();
        EXPECT_TRUE(asInt(q["targetProgress"]) && asInt(q["gemCounts"]));
        // A quest refers to its cat by name, so the name must match the catalogue exactly.
        EXPECT_TRUE(catNames.count(asText(q["triggerCat"]))) << q["triggerCat"];
    }

    // These names have no extension; loadTextResource finds the file. The comma is a light check
    // that columns were read, not some other text.
    for (const char* table : {"csv/觸發任務", "csv/貓咪升階積分"}) {
        auto text = loader_.loadTextResource(table);
        ASSERT_TRUE(text.success) << text.error;
        EXPECT_NE(text.text.find(','), std::string::npos) << table;
    }

    const json localization = load(kLocalization);
    ASSERT_FALSE(localization["data"].empty());
    // Each row must have all five columns, even if a cell holds nothing.
    for (const auto& row : localization["data"])
        for (const char* column : {"ID", "TWN", "CHS", "EN", "JP"}) EXPECT_TRUE(row.contains(column)) << row.dump();
}

TEST_F(Content, SharedPicturesExist) {
    // These paths carry no extension, unlike most others in these tests, because the lookup behind
    // expectPicture accepts both forms.
    for (const char* tier : {"S", "A", "B", "C", "D"}) {
        expectPicture(std::string("喵喵收藏冊/喵喵介紹/") + tier + "_icon");
        expectPicture(std::string("喵喵收藏冊/喵喵介紹/") + tier + "_bg");
        expectPicture(std::string("喵喵收藏冊/") + tier);
    }
    for (const char* reward : {"喵餅乾", "水晶", "探索券", "召喚券", "通用碎片"}) expectPicture(std::string("獎勵卡/") + reward);
    // The prefix is turned into a std::string first, since two C string pointers cannot be joined
    // with +.
    for (const char* icon : {"cookie", "gem", "summonTicket", "adventureTicket", "購買", "前往"})
        expectPicture(std::string(kShopIcons) + icon + ".png");
    for (const char* region : {"kingdom", "sakura", "mythical"}) expectPicture(std::string("玩家資訊/") + region);
    for (const char* quest : {"戳戳喵喵", "收集掉落物", "購買禮物", "送禮物", "把喵摸到睡著", "叫醒喵喵", "friendship_quest_clear"})
        expectPicture(std::string("Assets/Resources_moved/親密度任務/") + quest + ".png");
    expectPicture("任務系統/完成按鈕.png");
    expectPicture("任務系統/前往按鈕.png");
}

TEST_F(Content, SoundsAreWaveFiles) {
    for (const char* sound : {"TickleCatSFX", "ButtonClick", "TurnTableClick", "CrystalSound", "LootCollect", "GiftGiven",
                              "AdventureStart", "HouseUp", "HouseShaking", "HouseDown", "StoneSummon", "UnlockNewCat"}) {
        auto file = loader_.resolve(std::string("Assets/Resources/SoundEffect/") + sound + ".wav");
        ASSERT_TRUE(file) << sound;
        // A plain WAVE header takes 44 bytes, so a larger file has something beyond the header.
        EXPECT_GT(std::filesystem::file_size(*file), 44u) << sound;
    }
    for (const char* music : {"HomeBGM", "BackstoryBGM"}) {
        // Music is looked up by resource name with the allowed extensions given separately,
        // whereas the effects above use a full path.
        auto file = loader_.resolveResource(std::string("Music/") + music, {".wav"});
        ASSERT_TRUE(file) << music;
        EXPECT_GT(std::filesystem::file_size(*file), 100000u) << music;
    }
    auto tickle = loader_.readText("Assets/Resources/SoundEffect/TickleCatSFX.wav");
    ASSERT_TRUE(tickle.success);
    // A WAVE file starts with "RIFF", then four bytes of size, then "WAVE" at byte 8. The size
    // check above has already shown that this file is long enough for both reads.
    EXPECT_EQ(tickle.text.substr(0, 4), "RIFF");
    EXPECT_EQ(tickle.text.substr(8, 4), "WAVE");
}

}  // namespace
