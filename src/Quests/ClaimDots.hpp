#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <string>
#include <vector>

// The red dots of the home screen: on a button (and a tab) whose reward can be claimed now,
// shown while it can and gone once claimed. Each dot is an object named after its button
// with "Dot" added; this component looks at the quests, the friendship and the mailbox a
// few times a second and shows or hides them.
class ClaimDots : public Vellum::Platform::Component {
public:
    // The local preference holding the ids of the mails the player has seen ("1,4,7").
    static constexpr const char* kSeenMailKey = "seenMailIds";

    Vellum::Platform::Ref<Vellum::Platform::SceneObject> questDot;       // "QuestButtonDot"
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> dailyTabDot;    // "DailyQuestTabDot"
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> storyTabDot;    // "StoryQuestTabDot"
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> friendshipDot;  // "FriendshipButtonDot"
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> mailboxDot;     // "MailboxButtonDot"

    // While it shows, the mails it lists are seen.
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> mailboxPanel;

    float checkSeconds = 0.2f;

    // A daily quest done and not claimed, or the all-quests reward ready.
    static bool DailyClaimable();
    // A story quest at its target and not claimed.
    static bool StoryClaimable();
    // One of the home cat's friendship quests done and not claimed, or its level-up ready.
    static bool FriendshipClaimable();
    // A listed mail the player has not seen (opened the mailbox on) yet.
    static bool MailUnread();
    // Marks every listed mail seen (the mailbox was opened).
    static void MarkMailSeen();

    // The names of the dots showing now.
    std::vector<std::string> activeDots() const;
    void refresh();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float sinceCheck_ = 0;
    bool dumpRegistered_ = false;
};
