/*
 * Tests three parts of the account screens: sound switches, the mailbox and the opening of links.
 * The switches go from the settings component to the stored preferences and to the mixer, and are
 * checked in both places and again after a restart. The mailbox reads a list of ids from the
 * remote configuration, looks up a mail for each and leaves out those that ended before the test's
 * clock. A configuration only takes effect through configure(), which writes it and restarts the
 * game.
 */
#include "Account/MailboxManager.hpp"
#include "Account/SettingViewController.hpp"
#include "Account/SettingsManager.hpp"
#include "Platform/Services/Browser.hpp"
#include "Cats/EconomyFixture.hpp"
#include "Platform/Audio/AudioDevice.hpp"
#include "Platform/Preferences.hpp"
#include "Platform/WallClock.hpp"

#include <fstream>

namespace Vellum::Testing {
namespace {

class SettingsManagerTest : public EngineFixture {
protected:
    float decibels(const char* parameter) {
        // Starts at 1, a value no test here expects, so a parameter that was never read cannot
        // pass for 0 or -80.
        float value = 1;
        EXPECT_TRUE(Platform::AudioDevice::of(*engine).mixer().GetFloat(parameter, value));
        return value;
    }
    SettingsManager& start() {
        auto& settings = engine->createObject("Settings").addComponent<SettingsManager>();
        frames(1);
        return settings;
    }
};

TEST_F(SettingsManagerTest, SwitchesAreStoredAppliedAndStillSetAfterARestart) {
    auto& settings = start();
    EXPECT_TRUE(settings.IsMusicActive());
    // The fallback -1 tells a stored 1 from a missing key, so this shows that the first start
    // writes the default.
    EXPECT_EQ(engine->preferences().GetInt(SettingsManager::kMusicKey, -1), 1);
    EXPECT_EQ(decibels("music"), 0.0f);

    settings.setMusicActive(false);
    EXPECT_EQ(decibels("music"), -80.0f);
    EXPECT_EQ(decibels("sfx"), 0.0f);
    EXPECT_EQ(engine->preferences().GetInt(SettingsManager::kMusicKey, -1), 0);

    // Nothing but the stored preferences links the two halves, so the new component can only know
    // from them that music was off.
    restartEngine();
    auto& again = start();
    EXPECT_FALSE(again.IsMusicActive());
    EXPECT_TRUE(again.IsSFXActive());
    EXPECT_EQ(decibels("music"), -80.0f);

    again.setSFXActive(false);
    again.setMusicActive(true);
    EXPECT_EQ(decibels("sfx"), -80.0f);
    EXPECT_EQ(decibels("music"), 0.0f);
}

TEST_F(SettingsManagerTest, AnyStoredValueOtherThanZeroCountsAsOn) {
    engine->preferences().SetInt(SettingsManager::kMusicKey, 7);
    engine->preferences().SetInt(SettingsManager::kSfxKey, 0);
    auto& settings = start();
    EXPECT_TRUE(settings.IsMusicActive());
    EXPECT_FALSE(settings.IsSFXActive());
    EXPECT_EQ(decibels("sfx"), -80.0f);
}

// The shipped configuration lists mail 1 (open until 2099) and mail 2 (ended in January 2025).
class MailboxManagerTest : public EconomyFixture {
protected:
    void configure(const std::string& json) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the game restarts.
        std::ofstream(dataDir->path() / "remote_config.json") << json;
        restartGame();
    }
    MailboxManager& readMailbox() {
        auto& mailbox = MailboxManager::Instance();
        mailbox.checkMailbox();
        // checkMailbox() only starts the read. The list is not complete until Reading() turns
        // false.
        EXPECT_TRUE(stepUntil([&] { return !mailbox.Reading(); }));
        return mailbox;
    }
    std::vector<int> ids(const MailboxManager& mailbox) {
        std::vector<int> list;
        for (const auto& mail : mailbox.MailList()) list.push_back(mail.id);
        return list;
    }
};

TEST_F(MailboxManagerTest, EndedMailIsLeftOutAndAMissingOneIsLogged) {
    // Only the list of ids is replaced; mails 1 and 2 still come from the shipped configuration,
    // while 3 has no entry. It stands first to show that a missing mail is skipped and the read
    // goes on.
    configure(R"({"MAIL_ALL": {"mailList": [3, 1, 2]}})");
    Platform::wallClock(*engine).set({2026, 12, 23, 10, 0, 0});
    auto& mailbox = readMailbox();
    EXPECT_EQ(ids(mailbox), (std::vector<int>{1}));
    EXPECT_TRUE(log->containsError("Remote config key MAIL_3 cannot be found."));
    EXPECT_EQ(mailbox.MailList()[0].title, "歡迎來到喵喵世界");
    EXPECT_EQ(mailbox.MailList()[0].createdAt.toString(), "2026-01-01T00:00:00");

    // Before mail 2 ended it is listed; reading again lists no mail twice.
    Platform::wallClock(*engine).set({2025, 1, 15, 10, 0, 0});
    readMailbox();
    EXPECT_EQ(ids(mailbox), (std::vector<int>{1, 2}));
}

TEST_F(MailboxManagerTest, AMailWithoutADateStopsTheReadKeepingWhatCameBefore) {
    configure(R"({"MAIL_ALL": {"mailList": [1, 4, 5]},
                  "MAIL_4": {"title": "t", "content": "c", "createdAt": "soon", "endAt": "2099-01-01T00:00:00"},
                  "MAIL_5": {"title": "t", "content": "c", "createdAt": "2026-01-01T00:00:00", "endAt": "2099-01-01T00:00:00"}})");
    auto& mailbox = readMailbox();
    // Mail 5 is valid but comes after mail 4, whose createdAt is no date, so it is not reached.
    // This differs from a missing mail, which is only skipped.
    EXPECT_EQ(ids(mailbox), (std::vector<int>{1}));
    EXPECT_TRUE(log->containsError("MAIL_4"));

    configure(R"({"MAIL_ALL": {"list": [1]}})");
    EXPECT_TRUE(readMailbox().MailList().empty());
    EXPECT_TRUE(log->containsError("mailList"));
}

using SettingViewTest = EngineFixture;

TEST_F(SettingViewTest, LinksOpenEncodedAndOnlyOverHttp) {
    Platform::ServiceHubSettings settings;
    // Makes the hub keep the addresses it is asked to open, which openedUrls() returns below.
    settings.recordBrowserUrls = true;
    settings.syncEveryCommit = false;
    auto* hub = &engine->provide(std::make_shared<Platform::ServiceHub>(dataDir->path(), engine->mainThread(), settings));
    // Each UTF-8 byte outside the plain characters becomes one escape, so 隱 gives %E9%9A%B1 and
    // the space %20. The separators stay, and so does the %20 already there, which would otherwise
    // turn into %2520.
    EXPECT_EQ(SettingViewController::EncodeUrl("https://vellum.example/隱 私?a=1&b=%20"),
              "https://vellum.example/%E9%9A%B1%20%E7%A7%81?a=1&b=%20");
    auto& view = engine->createObject("Settings").addComponent<SettingViewController>();
    EXPECT_TRUE(view.openURL("https://vellum.example/服務條款"));
    EXPECT_FALSE(view.openURL("file:///etc/passwd"));
    EXPECT_FALSE(view.openURL("javascript:alert(1)"));
    auto opened = hub->browser().openedUrls();
    // One entry for three calls: the two refused addresses never got as far as the browser.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://vellum.example/%E6%9C%8D%E5%8B%99%E6%A2%9D%E6%AC%BE");
}

}  // namespace
}  // namespace Vellum::Testing
