#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

namespace Vellum::Platform {
class Text;
}

// The mailbox screen: reads the mailbox each time it opens and lists the current
// mails (title, dates, content) by copying the card template under `view`.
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
    int shownRead_ = -1;
};
