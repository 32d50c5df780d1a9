#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

class GiftModel;

namespace Vellum {

// One posted event: its name and an optional payload (a text, an integer or a gift).
class EventArgs {
public:
    using Payload = std::variant<std::monostate, std::string, std::int32_t, GiftModel*>;

    EventArgs() = default;
    explicit EventArgs(std::string eventName, Payload payload = {})
        : EventName(std::move(eventName)), data(std::move(payload)) {}

    std::string EventName;
    Payload data;

    bool hasText() const { return std::holds_alternative<std::string>(data); }
    // The text payload, or null when the payload is not a text.
    const std::string* text() const { return std::get_if<std::string>(&data); }
    // True when the payload is a non-empty text equal to `expected`.
    bool textEquals(const std::string& expected) const {
        const auto* t = text();
        return t && !t->empty() && *t == expected;
    }
    const std::int32_t* integer() const { return std::get_if<std::int32_t>(&data); }
    GiftModel* gift() const {
        auto* g = std::get_if<GiftModel*>(&data);
        return g ? *g : nullptr;
    }
};

// A listener: a method bound to its target. Two callbacks are equal when they
// call the same method on the same target, however they were built.
class EventCallback {
public:
    using Thunk = void (*)(void* target, EventArgs& args);

    template <auto Method, class T>
    static EventCallback Bind(T* target) {
        return EventCallback(static_cast<void*>(target), [](void* t, EventArgs& args) {
            (static_cast<T*>(t)->*Method)(args);
        });
    }

    void operator()(EventArgs& args) const { thunk_(target_, args); }
    const void* target() const { return target_; }
    friend bool operator==(const EventCallback& a, const EventCallback& b) {
        return a.target_ == b.target_ && a.thunk_ == b.thunk_;
    }

private:
    EventCallback(void* target, Thunk thunk) : target_(target), thunk_(thunk) {}
    void* target_;
    Thunk thunk_;
};

// The game's named-event bus. Listeners run synchronously, in the order they
// were attached; the bus does not own their targets, so a component detaches
// what it attached before it goes. Main thread only.
class NotificationCenter {
public:
    static void AttachListener(const std::string& eventName, EventCallback callback);
    static void DetachListener(const std::string& eventName, const EventCallback& callback);
    static void NotifyEvent(const std::string& eventName);
    static void NotifyEvent(EventArgs&& args);
    static void NotifyEvent(EventArgs& args);

    static std::size_t ListenerCount(const std::string& eventName);
    // Listeners attached under every name together.
    static std::size_t TotalListenerCount();
    static bool HasEntry(const std::string& eventName);
    // Forgets every listener (tests start from an empty bus).
    static void Reset();
};

// Thrown to the poster when a listener changes the list of the name being dispatched.
class EventDispatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The event names the game posts and listens for.
namespace Events {
inline constexpr const char* CatEvent = "Cat Event";
inline constexpr const char* QuestEvent = "Quest Event";
inline constexpr const char* CurrencyUpdate = "Currency Update";
inline constexpr const char* CollectedLoot = "Collected Loot";
inline constexpr const char* ChangeProfilePic = "Change Profile Pic";
// Posted once a new display name is stored; no payload (listeners read AuthManager.DisplayName).
inline constexpr const char* DisplayNameChanged = "Display Name Changed";
inline constexpr const char* DailyQuestUpdate = "DailyQuest Update";
inline constexpr const char* FriendshipUpdate = "Friendship Update";
inline constexpr const char* PackGift = "Pack Gift";
inline constexpr const char* GiftSent = "Gift Sent";
inline constexpr const char* CatSummoned = "Cat Summoned";
inline constexpr const char* RewardConfirmed = "Reward Confirmed";
inline constexpr const char* StoryDone = "Story Done";
inline constexpr const char* TappedBuilding = "Tapped Building";
inline constexpr const char* TeacherSpeech = "TeacherSpeech";
}  // namespace Events

// "Quest Event" payloads: the keys quests track.
namespace QuestKeys {
inline constexpr const char* CatTickled = "Cat Tickled";
inline constexpr const char* CatSleeping = "Cat Sleeping";
inline constexpr const char* CatWakeUp = "Cat Wake Up";
inline constexpr const char* PickedLoot = "Picked Loot";
inline constexpr const char* BuyBounsGift = "Buy BounsGift";
inline constexpr const char* PurchasedGift = "Purchased Gift";
inline constexpr const char* SendGift = "Send Gift";
inline constexpr const char* GiftSent = "Gift Sent";
inline constexpr const char* Gacha = "Gacha";
inline constexpr const char* StartAdventure = "Start Adventure";
inline constexpr const char* DailyCompelat = "DailyCompelat";
}  // namespace QuestKeys

}  // namespace Vellum
