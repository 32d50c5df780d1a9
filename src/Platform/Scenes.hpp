#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vellum::Platform {

class Engine;

enum class LoadSceneMode { Single, Additive };

// A scene is built by a C++ function registered under its name; the function
// creates the scene's objects and wires their references, as an editor would.
using SceneBuilder = std::function<void(Engine&)>;

struct SceneInfo {
    int handle = -1;
    std::string name;
};

// An asynchronous scene load. Progress climbs to 0.9 over a few frames; while
// activation is held back it stays there. Activation builds the scene, sets
// progress to 1 and marks the operation done.
class AsyncOperation {
public:
    AsyncOperation(std::string sceneName, LoadSceneMode mode) : sceneName_(std::move(sceneName)), mode_(mode) {}

    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return sceneName_; }
    LoadSceneMode mode() const { return mode_; }

    bool allowSceneActivation() const { return allowActivation_; }
    void setAllowSceneActivation(bool allow) { allowActivation_ = allow; }

    // Called once, on the main thread, when the operation is done (or at once if it already is).
    void onCompleted(std::function<void(AsyncOperation&)> callback);

private:
    friend class SceneManager;
    void finish(bool failed);

    std::string sceneName_;
    LoadSceneMode mode_;
    float progress_ = 0;
    bool allowActivation_ = true;
    bool done_ = false;
    bool failed_ = false;
    int framesLoaded_ = 0;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

class SceneManager {
public:
    static constexpr int kPersistentScene = 0;

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void registerScene(const std::string& name, SceneBuilder builder);
    bool isRegistered(const std::string& name) const;
    std::vector<std::string> registeredNames() const;

    // Starts loading `name`; an unknown name gives an operation that fails on its first frame.
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads at once (start-up, tests). Returns false and logs an error for an unknown name.
    bool loadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

    const std::vector<SceneInfo>& loadedScenes() const { return loaded_; }
    bool isLoaded(const std::string& name) const;
    // The scene that new objects go to: the last scene loaded as single.
    int activeScene() const { return activeScene_; }

    using SceneLoadedListener = std::function<void(const SceneInfo&, LoadSceneMode)>;
    int addSceneLoadedListener(SceneLoadedListener listener);
    void removeSceneLoadedListener(int id);

    // How many frames a load takes to reach 0.9 (tests shorten or lengthen it).
    void setFramesPerLoad(int frames) { framesPerLoad_ = frames < 1 ? 1 : frames; }

    // Advances pending loads; called by the engine once per frame.
    void update();

private:
    void activate(AsyncOperation& operation);
    int ensureActiveScene();
    friend class Engine;

    Engine& engine_;
    std::map<std::string, SceneBuilder> builders_;
    std::vector<SceneInfo> loaded_;
    std::vector<std::shared_ptr<AsyncOperation>> pending_;
    std::map<int, SceneLoadedListener> listeners_;
    int nextListenerId_ = 1;
    int nextHandle_ = 1;
    int activeScene_ = -1;
    int framesPerLoad_ = 2;
};

}  // namespace Vellum::Platform
