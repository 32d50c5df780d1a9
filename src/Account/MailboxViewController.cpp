/*
 * Shows the mailbox as a column of cards and sends a claim when a card's button is pressed.
 * Enabling the view asks MailboxManager for a read; Update then polls its read count and revision
 * and rebuilds the whole list when either has changed. A claim therefore updates its button
 * through the revision, not through the click handler. Cards are addressed by child position, so
 * the template's order of children matters: title, dates, content, reward row.
 */
#include "Account/MailboxViewController.hpp"

#include "Account/MailboxManager.hpp"
#include "Cats/DisplayNames.hpp"
#include "Framework/LocalizedText.hpp"
#include "Framework/Toast.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Text.hpp"
#include "Summon/RewardController.hpp"

#include <cstdio>
#include <vector>

using namespace Vellum::Platform;

namespace {

std::string shortDate(const LocalDateTime& at) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", at.year, at.month, at.day);
    return buffer;
}

Text* textAt(SceneObject& card, std::size_t index) {
    const auto& children = card.children();
    return index < children.size() ? children[index]->getComponent<Text>() : nullptr;
}

}  // namespace

// Notes the count before asking for the read, so that the finished read differs from it and makes
// Update build the list, even when no new mail came.
void MailboxViewController::OnEnable() {
    auto& mailbox = MailboxManager::Instance();
    shownRead_ = mailbox.ReadCount();
    mailbox.checkMailbox();
}

void MailboxViewController::Update() {
    auto& mailbox = MailboxManager::Instance();
    if (!mailbox.Reading() && (mailbox.ReadCount() != shownRead_ || mailbox.Revision() != shownRevision_)) {
        shownRead_ = mailbox.ReadCount();
        shownRevision_ = mailbox.Revision();
        BuildMailList();
    }
}

// The callback captures nothing of this view and looks for the reward panel when the grant
// arrives, since the screen may have changed by then. Without a panel the player still gets the
// toast.
void MailboxViewController::claim(std::int32_t id) {
    MailboxManager::Instance().ClaimMail(id, [](const MailModel& mail) {
        auto* panel = Vellum::Platform::Engine::current().find("RewardControl");
        auto* rewards = panel ? panel->getComponent<RewardController>() : nullptr;
        Vellum::Toast::Show(Vellum::Key("Toast.Claimed"));
        if (rewards) rewards->ShowRewards(mail.givenGifts, nullptr);
        else Vellum::Platform::Log::error("Mailbox: no reward panel on this screen; the mail's rewards are granted unseen");
    });
}

void MailboxViewController::BuildMailList() {
    if (!view || !cardTemplate) return;
    // Walks a copy of the children, so that destroying cards cannot disturb the list being
    // iterated.
    for (SceneObject* card : std::vector<SceneObject*>(view->children())) engine().destroy(*card);
    auto& mailbox = MailboxManager::Instance();
    const auto& mails = mailbox.MailList();
    // The list is a column: it places the cards one under another, each as tall as its text.
    for (const MailModel& mail : mails) {
        SceneObject& card = engine().instantiate(*cardTemplate, view.get());
        card.setName("Mail" + std::to_string(mail.id));
        card.SetActive(true);
        if (auto* title = textAt(card, 0)) title->text = mail.title;
        if (auto* dates = textAt(card, 1)) dates->text = shortDate(mail.createdAt) + " – " + shortDate(mail.endAt);
        if (auto* content = textAt(card, 2)) content->text = mail.content;
        const auto& children = card.children();
        SceneObject* rewardRow = children.size() > 3 ? children[3] : nullptr;
        if (!rewardRow) continue;
        rewardRow->SetActive(!mail.rewards.empty());
        if (mail.rewards.empty()) continue;
        if (auto* gives = textAt(*rewardRow, 0)) {
            // Up to three shown on the card; the reward panel shows them all.
            std::vector<Vellum::LocalText> parts;
            for (std::size_t i = 0; i < mail.givenGifts.size() && i < 3; ++i) {
                parts.push_back(Vellum::Key("Store.GoodsCount", Vellum::RewardNameText(mail.givenGifts[i]),
                                            mail.givenGifts[i].count));
            }
            // readFrom makes one card per reward and mail without rewards was skipped above, so
            // parts holds one to three entries here. A mail with five rewards takes the last form
            // and names its first three.
            Vellum::SetText(*gives, parts.size() == 1   ? parts[0]
                                    : parts.size() == 2 ? Vellum::Key("Mail.TwoRewards", parts[0], parts[1])
                                                        : Vellum::Key("Mail.ManyRewards", parts[0], parts[1], parts[2]));
        }
        const auto& rowChildren = rewardRow->children();
        Button* button = rowChildren.size() > 1 ? rowChildren[1]->getComponent<Button>() : nullptr;
        if (!button) continue;
        button->sceneObject().setName("MailClaim" + std::to_string(mail.id));
        // Caption and button state come from different tests: while a claim is on its way or the
        // record is still unread, the button is disabled but does not yet say claimed.
        const bool claimed = mailbox.IsClaimed(mail.id);
        button->interactable = mailbox.IsClaimable(mail.id);
        if (auto* caption = textAt(button->sceneObject(), 0)) {
            Vellum::SetText(*caption, claimed ? "Common.Claimed" : "Common.Claim");
        }
        // The listener keeps the id rather than the mail, because mailList can grow before the
        // press and move its elements.
        const std::int32_t id = mail.id;
        // Clears listeners the copy may have brought from the template, so one press sends one
        // claim.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(*this, [id](MailboxViewController& view) { view.claim(id); });
    }
    if (emptyText) emptyText->sceneObject().SetActive(mails.empty());
}
