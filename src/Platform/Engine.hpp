#pragma once

#include "Platform/Clock.hpp"
#include "Platform/Component.hpp"
#include "Platform/EngineSystem.hpp"
#include "Platform/FrameStats.hpp"
#include "Platform/GameTime.hpp"
#include "Platform/MainThreadQueue.hpp"
#include "Platform/RandomSource.hpp"
#include "Platform/Routine.hpp"
#include "Platform/SceneObject.hpp"
#include "Platform/Scenes.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Vellum::Platform {

class AssetLoader;
class FileStore;
class Preferences;

struct EngineOptions {
    std::filesystem::path dataDirectory;          // the player's data directory; created if missing
    std::vector<std::filesystem::path> assetRoots;  // searched in order; empty: the built-in defaults
    std::uint64_t seed = 0x5EED;
    std::unique_ptr<Clock> clock;                 // null: the system clock
    bool openLogFile = true;                      // "<data dir>/vellum.log"
    std::string systemLocale;                     // the system's locale ("en_US.UTF-8"); empty: none known
};

// The game engine: owns the scene objects, runs the frame, and holds the
// platform facilities (time, random source, preferences, files, assets, scenes,
// routines). One engine exists at a time; Engine::current() reaches it.
class Engine {
public:
    explicit Engine(EngineOptions options);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& current();
    static Engine* currentOrNull();

    // Runs one frame. With `fixedDelta` > 0 the frame lasts exactly that long in
    // real time too (a manual clock is advanced by it); otherwise the clock decides.
    void step(float fixedDelta = -1);
    // How long after a preference change the engine writes the preferences.
    static constexpr double kPreferencesSaveDelaySeconds = 1.0;
    void stepFrames(int frames, float fixedDelta);
    void stepSeconds(double seconds, float fixedDelta);

    // Scene objects. New objects go to the scene being built, else the active scene.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Copies `original` with its components and children; the copy keeps the original's name.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // Marks for destruction at the end of the frame.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    void keepAcrossLoads(SceneObject& object);

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    SceneObject* find(std::string_view name) const;  // active objects only
    SceneObject* findIncludingInactive(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const;
    std::vector<SceneObject*> liveObjects() const;

    // How long frames take on the real clock. Every minute of real time the log gets a line
    // with the frame rate, the median and 99th percentile frame time and the memory held.
    const FrameStats& frameStats() const { return frameStats_; }
    static constexpr double kFrameLogSeconds = 60.0;

    GameTime& time() { return time_; }
    const GameTime& time() const { return time_; }
    RandomSource& random() { return random_; }
    RoutineRunner& routines() { return routines_; }
    SceneManager& scenes() { return scenes_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    Preferences& preferences() { return *preferences_; }
    FileStore& files() { return *files_; }
    AssetLoader& assets() { return *assets_; }
    const Clock& clock() const { return *clock_; }
    const std::filesystem::path& dataDirectory() const { return dataDirectory_; }
    // The system's locale the game was started with (EngineOptions::systemLocale).
    const std::string& systemLocale() const { return systemLocale_; }

    template <class T>
    T& addSystem(std::unique_ptr<T> system);
    template <class T>
    T* system() const;

    // Services and other facilities the engine keeps alive for the game (one per type).
    template <class T>
    T& provide(std::shared_ptr<T> facility);
    template <class T>
    T* facility() const;

    void setApplicationPaused(bool paused);
    // Heard after every component's OnApplicationPause (what they saved is then queued):
    // facilities such as the services flush there. Listeners live as long as the engine.
    void addApplicationPauseListener(std::function<void(bool paused)> listener);
    bool applicationPaused() const { return paused_; }
    // Real seconds since start-up without the time the app spent paused (what an ad on
    // screen counts as watched).
    double unpausedRealtime() const;
    void requestQuit() { quitRequested_ = true; }
    // The first step of quitting: no more input, and every component hears OnApplicationQuit
    // (what it still holds goes to the services now). Frames may run after it so that the
    // service calls already made complete; then the engine is destroyed. Once only.
    void beginQuit();
    bool quitting() const { return quitting_; }

    // Runs at the start of every frame, before the main-thread queue is drained.
    // Headless runs use it to let background work finish, so that a frame sees
    // exactly the completions of the calls made before it, however fast it runs.
    void setFrameBarrier(std::function<void()> barrier) { frameBarrier_ = std::move(barrier); }
    // The game asked to quit, or the process was told to (SIGTERM, SIGINT: QuitSignals.hpp).
    bool quitRequested() const;

    // Scene building defers the creation hooks until the builder has wired everything.
    void beginSceneBuild(int scene);
    void endSceneBuild();
    bool building() const { return building_; }

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneManager;

    // Counts every change that can change what findObjectsOfType answers.
    void structureChanged() { ++structureVersion_; }
    std::uint64_t structureVersion_ = 1;
    // Counts the other changes that decide which components run each frame: a component
    // started, enabled or disabled.
    void hooksChanged() { ++hooksVersion_; }
    std::uint64_t hooksVersion_ = 1;
    struct TypeFindKey {
        const std::type_info* type;
        bool includeInactive;
        bool operator==(const TypeFindKey&) const = default;
    };
    struct TypeFindHash {
        std::size_t operator()(const TypeFindKey& k) const {
            return std::hash<const void*>()(k.type) ^ static_cast<std::size_t>(k.includeInactive);
        }
    };
    struct TypeFind {
        std::uint64_t version = 0;
        std::vector<void*> found;  // the T* pointers, in the order of objects_
    };
    mutable std::unordered_map<TypeFindKey, TypeFind, TypeFindHash> typeFinds_;

    void componentAttached(Component& component);
    void objectActivationChanged(SceneObject& object, bool nowActive);
    void awakeAndEnable(Component& component);
    void disable(Component& component);
    void destroyNow(SceneObject& object);
    void destroyComponentNow(Component& component);
    void processDestroyQueue();
    void runStarts();
    // Calls `hook` on every started, enabled component of an active object; one whose class
    // turned out to have no override of the hook (its `skip` flag) is passed over.
    template <class Hook>
    void forEachRunnable(Hook hook, const char* hookName, bool Component::*skip = nullptr);
    void callHook(Component& component, const char* hookName, void (Component::*hook)());
    void purgeDead();
    void savePreferencesSoonAfterAChange();
    void recordFrame(std::chrono::steady_clock::time_point began);
    SceneObject& copyHierarchy(const SceneObject& original, SceneObject* parent, CloneMap& map,
                               std::vector<SceneObject*>& created);

    std::unique_ptr<Clock> clock_;
    double startRealtime_ = 0;
    std::filesystem::path dataDirectory_;
    std::string systemLocale_;
    GameTime time_;
    FrameStats frameStats_;
    RandomSource random_;
    MainThreadQueue mainThread_;
    RoutineRunner routines_;
    SceneManager scenes_;
    std::unique_ptr<Preferences> preferences_;
    // When the oldest unsaved preference change was noticed (unscaled seconds), or -1.
    double preferencesChangedAt_ = -1;
    std::unique_ptr<FileStore> files_;
    std::unique_ptr<AssetLoader> assets_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> facilities_;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> startQueue_;
    // The components forEachRunnable calls, kept while the two versions they were listed at
    // hold (0: none listed); every frame walks them twice.
    std::vector<std::pair<Component*, std::weak_ptr<char>>> runnable_;
    std::uint64_t runnableStructure_ = 0;
    std::uint64_t runnableHooks_ = 0;
    // Something died since the last purge.
    bool deadToPurge_ = false;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<SceneObject*> builtObjects_;
    bool building_ = false;
    int buildScene_ = -1;
    bool paused_ = false;
    double pausedAt_ = 0;       // realtimeSinceStartup when the pause began
    double pausedSeconds_ = 0;  // pauses that ended
    bool quitRequested_ = false;
    bool quitting_ = false;
    std::function<void()> frameBarrier_;
    std::vector<std::function<void(bool)>> pauseListeners_;
    bool shuttingDown_ = false;
};

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
    for (const auto& object : objects_) {
        if (object->isDestroyed()) continue;
        if (!includeInactive && !object->activeInHierarchy()) continue;
        if (auto* found = object->getComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
    // Answered from the last walk while nothing it depends on changed (objects and components
    // made or destroyed, activity, parents): the screens ask for the same types every frame.
    TypeFind& cached = typeFinds_[TypeFindKey{&typeid(T), includeInactive}];
    if (cached.version != structureVersion_) {
        cached.found.clear();
        for (const auto& object : objects_) {
            if (object->isDestroyed()) continue;
            // The components first: most objects have none of the type, and the activity
            // check walks up to the root.
            auto matches = object->getComponents<T>();
            if (matches.empty() || (!includeInactive && !object->activeInHierarchy())) continue;
            for (T* match : matches) cached.found.push_back(const_cast<void*>(static_cast<const void*>(match)));
        }
        cached.version = structureVersion_;
    }
    std::vector<T*> found;
    found.reserve(cached.found.size());
    for (void* match : cached.found) found.push_back(static_cast<T*>(match));
    return found;
}

template <class T>
T& Engine::addSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systems_.push_back(std::move(system));
    return ref;
}

template <class T>
T* Engine::system() const {
    for (const auto& s : systems_) {
        if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
}

template <class T>
T& Engine::provide(std::shared_ptr<T> facility) {
    T& ref = *facility;
    for (auto& [type, held] : facilities_) {
        if (type == std::type_index(typeid(T))) {
            held = std::move(facility);
            return ref;
        }
    }
    facilities_.emplace_back(std::type_index(typeid(T)), std::move(facility));
    return ref;
}

template <class T>
T* Engine::facility() const {
    for (const auto& [type, held] : facilities_) {
        if (type == std::type_index(typeid(T))) return static_cast<T*>(held.get());
    }
    return nullptr;
}

}  // namespace Vellum::Platform
