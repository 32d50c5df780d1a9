#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <cstdint>

namespace Vellum::Platform {
class Text;
}

// The mailbox screen: reads the mailbox each time it opens and lists the current
// mails (title, dates, content, and what a mail gives with its claim button
// "MailClaim{id}") by copying the card template under `view`.
class MailboxViewController : public Vellum::Platform::Component {
public:
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> view;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> cardTemplate;
    Vellum::Platform::Ref<Vellum::Platform::Text> emptyText;

    void BuildMailList();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void claim(std::int32_t id);

    int shownRead_ = -1;
    int shownRevision_ = -1;
};
