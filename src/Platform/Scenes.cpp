/*
 * Loads scenes by running the builder function registered under a name, either at once or over
 * several frames. loadSceneAsync() queues an operation, update() advances the queue, and both it
 * and loadScene() end in activate(), which clears the old scenes for a single load, runs the
 * builder between the engine's begin and end calls, finishes the operation and then tells the
 * listeners. Queue, callbacks and listeners are copied or moved out before being walked, because
 * the code they call may load scenes or subscribe again.
 */
#include "Platform/Scenes.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"

#include <algorithm>

namespace Vellum::Platform {

namespace {
// A failing notification is logged; the load and the other listeners go on.
template <class F>
void notify(const std::string& sceneName, const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::error("Scene \"" + sceneName + "\": " + what + " failed: " + e.what());
    } catch (...) {
        Log::error("Scene \"" + sceneName + "\": " + what + " failed with an unknown error");
    }
}
}  // namespace

// On a finished operation the callback runs inside this call, and an exception from it reaches the
// caller instead of the log.
void AsyncOperation::onCompleted(std::function<void(AsyncOperation&)> callback) {
    if (done_) {
        callback(*this);
    } else {
        completed_.push_back(std::move(callback));
    }
}

void AsyncOperation::finish(bool failed) {
    failed_ = failed;
    // Set before the callbacks run, so they see the final state, and one that registers a further
    // callback has it called at once rather than stored. A failed operation keeps the progress it
    // had reached.
    done_ = true;
    if (!failed) progress_ = 1;
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& callback : callbacks) notify(sceneName_, "a completion callback", [&] { callback(*this); });
}

// Registering a name again replaces its earlier builder.
void SceneManager::registerScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

bool SceneManager::isRegistered(const std::string& name) const { return builders_.count(name) > 0; }

std::vector<std::string> SceneManager::registeredNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders_) names.push_back(name);
    return names;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>(name, mode);
    if (!isRegistered(name)) {
        Log::error("Scene \"" + name + "\" couldn't be loaded because it is not registered");
    }
    // An unregistered name is queued too: update() checks again and fails it there, so the caller
    // can still attach callbacks to the returned operation.
    pending_.push_back(operation);
    return operation;
}

bool SceneManager::loadScene(const std::string& name, LoadSceneMode mode) {
    if (!isRegistered(name)) {
        Log::error("Scene \"" + name + "\" couldn't be loaded because it is not registered");
        return false;
    }
    // Lives only for this call and never enters pending_, so it doesn't wait behind queued loads.
    // Completion and listeners have run by the time it returns.
    AsyncOperation operation(name, mode);
    activate(operation);
    return !operation.failed();
}

bool SceneManager::isLoaded(const std::string& name) const {
    return std::any_of(loaded_.begin(), loaded_.end(), [&](const SceneInfo& s) { return s.name == name; });
}

int SceneManager::addSceneLoadedListener(SceneLoadedListener listener) {
    int id = nextListenerId_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void SceneManager::removeSceneLoadedListener(int id) { listeners_.erase(id); }

void SceneManager::update() {
    // Loads activate in the order they were started; one held back holds back those after it.
    bool blocked = false;
    // Builders and callbacks may start further loads, which would invalidate iterators into
    // pending_. The copy also means such loads get their first frame on the next update.
    auto pending = pending_;
    for (auto& operation : pending) {
        if (operation->done_) continue;
        if (!isRegistered(operation->sceneName_)) {
            operation->finish(true);
            continue;
        }
        if (operation->progress_ < 0.9f) {
            ++operation->framesLoaded_;
            // With framesPerLoad_ at 2, the first update gives 0.45 and the second 0.9, and
            // activation can follow in that same second update.
            operation->progress_ = std::min(0.9f, 0.9f * operation->framesLoaded_ / framesPerLoad_);
        }
        // Blocked operations have already advanced above, so they wait at 0.9 and can activate in
        // the same pass once the one ahead is released.
        if (blocked || operation->progress_ < 0.9f) continue;
        if (!operation->allowActivation_) {
            blocked = true;
            continue;
        }
        activate(*operation);
    }
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [](const auto& op) { return op->done_; }),
                   pending_.end());
}

// Gives objects created before any scene load a scene to belong to. The handle comes from the same
// counter as loaded scenes, so the two can't collide.
int SceneManager::ensureActiveScene() {
    if (activeScene_ < 0) {
        activeScene_ = nextHandle_++;
        loaded_.push_back({activeScene_, "Untitled"});
    }
    return activeScene_;
}

void SceneManager::activate(AsyncOperation& operation) {
    if (operation.mode_ == LoadSceneMode::Single) {
        // Everything not kept across loads goes with the old scenes.
        for (auto* object : engine_.liveObjects()) {
            // Only roots are picked. A child took its parent's scene in setParent(), so a subtree
            // under a persistent root is left alone.
            if (!object->parent() && object->scene() != kPersistentScene) engine_.destroyNow(*object);
        }
        loaded_.clear();
        activeScene_ = -1;
    }
    // A local copy, since a builder or callback that loads another scene may clear or reallocate
    // loaded_ while the listeners still need this entry.
    SceneInfo info{nextHandle_++, operation.sceneName_};
    loaded_.push_back(info);
    // An additive load becomes the active scene only when there is none yet.
    if (operation.mode_ == LoadSceneMode::Single || activeScene_ < 0) activeScene_ = info.handle;

    bool failed = false;
    engine_.beginSceneBuild(info.handle);
    // Exceptions stop here so that endSceneBuild() is reached for every beginSceneBuild().
    try {
        builders_.at(operation.sceneName_)(engine_);
    } catch (const std::exception& e) {
        Log::error("Scene \"" + operation.sceneName_ + "\" failed to build: " + e.what());
        failed = true;
    } catch (...) {
        Log::error("Scene \"" + operation.sceneName_ + "\" failed to build with an unknown error");
        failed = true;
    }
    engine_.endSceneBuild();
    if (!failed) Log::info("Scene \"" + operation.sceneName_ + "\" loaded.");
    // Completion callbacks come before the scene-loaded listeners, which are told after a failed
    // build as well.
    operation.finish(failed);
    // Ids ascend, so listeners run in the order they were added. One removed during this round is
    // still called from the copy; one added waits for the next load.
    auto listeners = listeners_;
    for (auto& [id, bound] : listeners) {
        auto& listener = bound;  // a plain reference: lambdas capture it on every compiler
        notify(info.name, "a scene-loaded listener", [&] { listener(info, operation.mode_); });
    }
}

}  // namespace Vellum::Platform
