#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <memory>
#include <string>

namespace Vellum {
class EventArgs;
}
namespace Vellum::Platform {
class AudioClip;
class SceneObject;
}  // namespace Vellum::Platform

// Decides, when the home screen starts, what the player sees first: the back story (a
// brand-new player), the home screen locked down to the next lesson's button with the
// tutorial switched on (a player part-way through), or just the home screen and its music.
class GamePlayManager : public Vellum::Platform::Component {
public:
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> tutorialManager;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> backstoryController;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> BGMController;
    std::shared_ptr<Vellum::Platform::AudioClip> backstoryBGM;
    std::shared_ptr<Vellum::Platform::AudioClip> homePageBGM;
    // Held for the scene; no logic uses them.
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> catInputManager;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> profileWindow;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> settingsWindow;

    void skipBackstory();
    // Closes the back story, if it shows, and plays the home music, leaving the tutorial off.
    void endFirstSession();
    bool backstoryShowing() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void _onBackstoryCompleted(Vellum::EventArgs& args);
    void detachStoryListener();
    void _disableAllButton(const std::string& targetRootObject);
    void _regainAccessToButton(const std::string& buttonName);
    void endBackstory();
    void playMusic(const std::shared_ptr<Vellum::Platform::AudioClip>& clip, bool loop);
    bool listening_ = false;
    bool ended_ = false;
};
