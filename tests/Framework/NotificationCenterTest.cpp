/*
 * Checks the notification bus: listeners attach to a name, a post runs them synchronously in
 * attach order, and detaching takes an equal callback instead of a handle. The listeners append to
 * a list owned by the test, so comparing that list checks who ran, how often and in what order.
 * The bus is global and its callbacks point at objects local to a test, so it is reset around
 * every test that uses it. The last test covers the event payload by itself, without the bus.
 */
#include "Framework/NotificationCenter.hpp"
#include "Support/GlobalStateReset.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace Vellum;

namespace {

// Writes its name with each event, so several recorders can share one list and still be told
// apart.
struct Recorder {
    std::string name;
    std::vector<std::string>* calls;
    void onEvent(EventArgs& args) {
        // text() is null when the event carries no text, so it is tested before use and recorded
        // as a dash, as in "a:-".
        const auto* text = args.text();
        calls->push_back(name + ":" + (text ? *text : std::string("-")));
    }
    // Has the same signature as onEvent, so that a callback can differ by method alone.
    void other(EventArgs&) { calls->push_back(name + ":other"); }
};

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { Testing::resetGlobalState(); }
    // By now the listeners local to the test body are destroyed; callbacks left on the bus would
    // point at dead objects.
    void TearDown() override { Testing::resetGlobalState(); }
    std::vector<std::string> calls;
};

TEST_F(NotificationCenterTest, ListenersRunInAttachOrderAndUnknownNamesAreSilent) {
    Recorder a{"a", &calls}, b{"b", &calls};
    NotificationCenter::NotifyEvent("Nobody Listens");
    // b is attached before a, so the expected order cannot come about by sorting names or by
    // declaration order.
    NotificationCenter::AttachListener("Cat Event", EventCallback::Bind<&Recorder::onEvent>(&b));
    NotificationCenter::AttachListener("Cat Event", EventCallback::Bind<&Recorder::onEvent>(&a));
    NotificationCenter::NotifyEvent(EventArgs("Cat Event", std::string("Tickled")));
    EXPECT_EQ(calls, (std::vector<std::string>{"b:Tickled", "a:Tickled"}));
    NotificationCenter::NotifyEvent("cat event");  // names are case-sensitive
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(NotificationCenterTest, FreshCallbackDetachesAndDuplicatesNeedTwoDetaches) {
    Recorder a{"a", &calls};
    NotificationCenter::AttachListener("Gift Sent", EventCallback::Bind<&Recorder::onEvent>(&a));
    NotificationCenter::AttachListener("Gift Sent", EventCallback::Bind<&Recorder::onEvent>(&a));
    NotificationCenter::NotifyEvent("Gift Sent");
    EXPECT_EQ(calls.size(), 2u);

    // Same target, other method: not equal, nothing removed.
    NotificationCenter::DetachListener("Gift Sent", EventCallback::Bind<&Recorder::other>(&a));
    EXPECT_EQ(NotificationCenter::ListenerCount("Gift Sent"), 2u);

    // Bind builds a new callback here, and it matches because target and method are equal. One
    // call removes one of the two registrations, so the name still has an entry.
    NotificationCenter::DetachListener("Gift Sent", EventCallback::Bind<&Recorder::onEvent>(&a));
    EXPECT_TRUE(NotificationCenter::HasEntry("Gift Sent"));
    NotificationCenter::DetachListener("Gift Sent", EventCallback::Bind<&Recorder::onEvent>(&a));
    // The entry goes with its last listener; attaching again further down starts from a count of
    // one.
    EXPECT_FALSE(NotificationCenter::HasEntry("Gift Sent"));
    NotificationCenter::DetachListener("Gift Sent", EventCallback::Bind<&Recorder::onEvent>(&a));  // harmless

    NotificationCenter::AttachListener("Gift Sent", EventCallback::Bind<&Recorder::onEvent>(&a));
    EXPECT_EQ(NotificationCenter::ListenerCount("Gift Sent"), 1u);
}

TEST_F(NotificationCenterTest, NamesAlikeInLengthAndStartAreToldApart) {
    // Pairs of the same length and first eight bytes, differing once: in bytes 8 to 15, at the
    // last byte, beyond 16 bytes, in a short name, at 16 bytes exactly.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"Quest Event", "Quest Evenx"},
        {"Quest Event", "Quest Fvent"},
        {"Display Name Changed", "Display Name Changes"},
        {"Display Name Changed", "Display Nome Changed"},
        {"Cat", "Cap"},
        {"Reward Confirmed", "Reward Confirmes"},
        {"Pack Gif", "Pack Gig"},
    };
    for (const auto& [listened, other] : pairs) {
        // SetUp runs once for the whole loop, so each pass clears the bus itself. Callbacks of the
        // previous pass refer to recorders that went out of scope with it.
        Testing::resetGlobalState();
        calls.clear();
        Recorder a{"a", &calls}, b{"b", &calls};
        NotificationCenter::AttachListener(listened, EventCallback::Bind<&Recorder::onEvent>(&a));
        // Posted before the second name has a listener: a call recorded here would mean the two
        // names were taken for one.
        NotificationCenter::NotifyEvent(other);
        EXPECT_TRUE(calls.empty()) << other << " reached the listener of " << listened;
        NotificationCenter::AttachListener(other, EventCallback::Bind<&Recorder::onEvent>(&b));
        NotificationCenter::NotifyEvent(listened);
        NotificationCenter::NotifyEvent(other);
        EXPECT_EQ(calls, (std::vector<std::string>{"a:-", "b:-"})) << listened << " / " << other;
        // The callback is attached, but under the other name, so the detach must find nothing to
        // remove.
        NotificationCenter::DetachListener(other, EventCallback::Bind<&Recorder::onEvent>(&a));
        EXPECT_EQ(NotificationCenter::ListenerCount(listened), 1u) << "detaching under " << other;
    }
}

// Listeners that act on the bus while it is delivering: one posts again, one throws, and one
// changes the list being walked.
struct Nester {
    std::vector<std::string>* calls;
    // Records before and after its own post, so the list shows whether the nested delivery
    // finished in between.
    void outer(EventArgs&) {
        calls->push_back("outer");
        NotificationCenter::NotifyEvent("DailyQuest Update");
        calls->push_back("outer done");
    }
    void inner(EventArgs&) { calls->push_back("inner"); }
    void throws(EventArgs&) { throw std::runtime_error("listener failed"); }
    void attachesSameName(EventArgs&) {
        NotificationCenter::AttachListener("Quest Event", EventCallback::Bind<&Nester::inner>(this));
    }
};

TEST_F(NotificationCenterTest, NestedPostsRunToCompletionInsideTheOuterWalk) {
    Nester n{&calls};
    Recorder after{"after", &calls};
    NotificationCenter::AttachListener("Quest Event", EventCallback::Bind<&Nester::outer>(&n));
    NotificationCenter::AttachListener("Quest Event", EventCallback::Bind<&Recorder::onEvent>(&after));
    NotificationCenter::AttachListener("DailyQuest Update", EventCallback::Bind<&Nester::inner>(&n));
    NotificationCenter::NotifyEvent(EventArgs("Quest Event", std::string("Cat Tickled")));
    // The nested post runs inner before outer resumes, and the second listener of the first event
    // still gets its original text afterwards.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner", "outer done", "after:Cat Tickled"}));
}

TEST_F(NotificationCenterTest, AFailingListenerStopsTheWalkAndReachesThePoster) {
    Nester n{&calls};
    Recorder after{"after", &calls};
    NotificationCenter::AttachListener("Cat Event", EventCallback::Bind<&Nester::throws>(&n));
    NotificationCenter::AttachListener("Cat Event", EventCallback::Bind<&Recorder::onEvent>(&after));
    EXPECT_THROW(NotificationCenter::NotifyEvent("Cat Event"), std::runtime_error);
    // The throwing listener was attached first, so the recorder behind it was not reached.
    EXPECT_TRUE(calls.empty());
    // A name's only listener failing leaves it open to changes once the post is over.
    NotificationCenter::AttachListener("Pack Gift", EventCallback::Bind<&Nester::throws>(&n));
    EXPECT_THROW(NotificationCenter::NotifyEvent("Pack Gift"), std::runtime_error);
    // This attach works only if the failed post also ended the walk of this name; a name still
    // counted as being walked would refuse it, as the next case shows.
    NotificationCenter::AttachListener("Pack Gift", EventCallback::Bind<&Recorder::onEvent>(&after));
    EXPECT_EQ(NotificationCenter::ListenerCount("Pack Gift"), 2u);

    // Changing the list being walked is refused with an error to the poster; the bus stays usable.
    NotificationCenter::AttachListener("Quest Event", EventCallback::Bind<&Nester::attachesSameName>(&n));
    EXPECT_THROW(NotificationCenter::NotifyEvent("Quest Event"), EventDispatchError);
    // The count is still one, so the refused attach added nothing, and the detach that follows is
    // accepted because the walk is over.
    EXPECT_EQ(NotificationCenter::ListenerCount("Quest Event"), 1u);
    NotificationCenter::DetachListener("Quest Event", EventCallback::Bind<&Nester::attachesSameName>(&n));
    EXPECT_FALSE(NotificationCenter::HasEntry("Quest Event"));
}

TEST(EventArgsTest, PayloadKinds) {
    EventArgs none("TeacherSpeech");
    EXPECT_FALSE(none.hasText());
    EXPECT_FALSE(none.textEquals(""));
    EventArgs empty("TeacherSpeech", std::string());
    // A text of length zero is still a text payload, unlike an event created with a name alone.
    EXPECT_TRUE(empty.hasText());
    EXPECT_FALSE(empty.textEquals(""));
    // The explicit std::int32_t selects the integer payload; the accessors for the other kinds
    // then return null.
    EventArgs number("Change Profile Pic", std::int32_t{7});
    ASSERT_NE(number.integer(), nullptr);
    EXPECT_EQ(*number.integer(), 7);
    EXPECT_EQ(number.text(), nullptr);
    EXPECT_EQ(number.gift(), nullptr);
}

}  // namespace
