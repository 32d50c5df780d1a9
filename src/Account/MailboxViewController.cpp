#include "Account/MailboxViewController.hpp"

#include "Account/MailboxManager.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Text.hpp"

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

void MailboxViewController::OnEnable() {
    auto& mailbox = MailboxManager::Instance();
    shownRead_ = mailbox.ReadCount();
    mailbox.checkMailbox();
}

void MailboxViewController::Update() {
    auto& mailbox = MailboxManager::Instance();
    if (!mailbox.Reading() && mailbox.ReadCount() != shownRead_) {
        shownRead_ = mailbox.ReadCount();
        BuildMailList();
    }
}

void MailboxViewController::BuildMailList() {
    if (!view || !cardTemplate) return;
    for (SceneObject* card : std::vector<SceneObject*>(view->children())) engine().destroy(*card);
    const auto& mails = MailboxManager::Instance().MailList();
    // The list is a column: it places the cards one under another, each as tall as its text.
    for (const MailModel& mail : mails) {
        SceneObject& card = engine().instantiate(*cardTemplate, view.get());
        card.setName("Mail" + std::to_string(mail.id));
        card.SetActive(true);
        if (auto* title = textAt(card, 0)) title->text = mail.title;
        if (auto* dates = textAt(card, 1)) dates->text = shortDate(mail.createdAt) + " – " + shortDate(mail.endAt);
        if (auto* content = textAt(card, 2)) content->text = mail.content;
    }
    if (emptyText) emptyText->sceneObject().SetActive(mails.empty());
}
