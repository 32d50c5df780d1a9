#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <string>

namespace Vellum {
class EventArgs;
}
namespace Vellum::Platform {
class SceneObject;
class Text;
}  // namespace Vellum::Platform

// The teacher's small speech bubble: shows the task line the tutorial posts as
// "TeacherSpeech", and hides on "End".
class TeacherSpeachBubbleManager : public Vellum::Platform::Component {
public:
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> speechBubble;
    Vellum::Platform::Ref<Vellum::Platform::Text> speechBubbleText;

    void ShowTeacherSpeech(const std::string& data);
    // What the bubble shows now; empty when it is hidden.
    std::string CurrentText() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void _messageCallback(Vellum::EventArgs& args);
    void applyBubbleRule(const std::string& data);
    bool attached_ = false;
};
