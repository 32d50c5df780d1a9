/*
 * Runs the game's objects frame by frame and owns them together with the services around them.
 * step() moves time on, then runs starts, updates, routines and late updates, and ends with
 * destruction. An object goes in stages: destroy() marks and queues it, destroyNow() runs its last
 * hooks and marks it dead, and purgeDead() frees it, so raw pointers outlast the hooks of a frame.
 * During a scene build new components are only recorded, and endSceneBuild() wakes them. Two
 * version counters tell forEachRunnable() when its cached list is stale.
 */
#include "Platform/Engine.hpp"

#include "Platform/Assets.hpp"
#include "Platform/DataDirectory.hpp"
#include "Platform/FileStore.hpp"
#include "Platform/Log.hpp"
#include "Platform/Preferences.hpp"
#include "Platform/ProcessMemory.hpp"
#include "Platform/QuitSignals.hpp"
#include "Platform/TypeName.hpp"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace Vellum::Platform {

namespace {
// Set by the constructor and cleared at the end of the destructor; the Time and Random functions
// below reach the engine through it.
Engine* g_current = nullptr;

// An exception ends only the hook that threw it: it is logged and the caller goes on with the next
// component. Callers set their flags before the call, so a hook that failed is not tried again.
template <class F>
void guarded(const Component& component, const char* hookName, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::error("Error in " + typeName(component) + "." + hookName + " on '" + component.name() + "': " + e.what());
    } catch (...) {
        Log::error("Unknown error in " + typeName(component) + "." + hookName + " on '" + component.name() + "'");
    }
}

// Lists an object before its children. Callers walk this separate list, so hooks may change the
// child lists meanwhile.
void collectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (auto* child : object.children()) collectSubtree(*child, out);
}
}  // namespace

Engine::Engine(EngineOptions options)
    : clock_(options.clock ? std::move(options.clock) : std::make_unique<SystemClock>()),
      random_(options.seed),
      scenes_(*this) {
    // Checked before g_current is assigned, so a refused second engine leaves the first one
    // registered.
    if (g_current) throw std::logic_error("only one engine may exist at a time");
    g_current = this;
    startRealtime_ = clock_->now();
    dataDirectory_ = options.dataDirectory.empty() ? defaultDataDirectory() : options.dataDirectory;
    systemLocale_ = options.systemLocale;
    std::string error;
    std::string warning;
    const bool usable = ensurePrivateDirectory(dataDirectory_, error, &warning);
    if (options.openLogFile && usable && !Log::openFile(dataDirectory_ / "vellum.log")) {
        Log::error("Cannot open the log file " + (dataDirectory_ / "vellum.log").string() +
                   " (not a regular file of its own, or no permission); the log goes to the console only");
    }
    // Logged after the attempt to open the log file, so that the messages can reach it. An
    // unusable directory does not stop the engine from starting.
    if (!usable) Log::error("Cannot use the data directory " + dataDirectory_.string() + ": " + error);
    if (!warning.empty()) Log::info(warning);
    preferences_ = std::make_unique<Preferences>(dataDirectory_ / "preferences.json");
    files_ = std::make_unique<FileStore>(dataDirectory_);
    auto roots = options.assetRoots.empty() ? AssetLoader::defaultRoots() : options.assetRoots;
    assets_ = std::make_unique<AssetLoader>(std::move(roots), mainThread_);
}

Engine::~Engine() {
    shuttingDown_ = true;
    building_ = false;
    // Every object is destroyed with its hooks, as on quitting the app, newest first: the
    // managers made at start-up outlive the screens that use them, so a screen's OnDestroy
    // still finds them. Index loops: OnDestroy hooks may create objects while we walk.
    for (std::size_t i = objects_.size(); i-- > 0;) {
        // Only roots are picked, as destroyNow() takes the whole subtree along. It leaves dead
        // objects in objects_, so the indices stay good during the walk.
        if (i < objects_.size() && !objects_[i]->dead_ && !objects_[i]->parent_) destroyNow(*objects_[i]);
    }
    // Catches objects that OnDestroy hooks created during the first walk. The size is read again
    // each round, so those added during this walk are reached too.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i]->dead_) destroyNow(*objects_[i]);
    }
    routines_.stopAll();
    routines_.reap();
    // Comes after the OnDestroy hooks, so preferences they change are still written.
    if (preferences_) preferences_->Save();
    // Facilities may hold work for the main thread; let them shut down before the queue goes.
    while (!facilities_.empty()) facilities_.pop_back();
    // Runs once the facilities are gone but before objects_ is cleared, so work they left behind
    // still finds the objects in memory.
    mainThread_.drain();
    systems_.clear();
    objects_.clear();
    structureChanged();
    Log::closeFile();
    g_current = nullptr;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::currentOrNull() { return g_current; }

void Engine::step(float fixedDelta) {
    const auto began = std::chrono::steady_clock::now();
    double now;
    float unscaled;
    if (fixedDelta > 0) {
        // Only a manual clock can be moved; with another clock the frame still counts as
        // `fixedDelta` long, while `now` is whatever that clock reads.
        if (auto* manual = dynamic_cast<ManualClock*>(clock_.get())) manual->advance(fixedDelta);
        now = clock_->now();
        unscaled = fixedDelta;
    } else {
        now = clock_->now();
        double last = startRealtime_ + time_.realtimeSinceStartup();
        // Limits one frame to 0.25 s: after a stall of 3 s the game moves on by 0.25 s, though
        // beginFrame() still gets the full real time. A clock that went back gives 0.
        unscaled = static_cast<float>(std::clamp(now - last, 0.0, 0.25));
    }
    time_.beginFrame(unscaled, now - startRealtime_);

    if (frameBarrier_) frameBarrier_();
    mainThread_.drain();
    for (auto& s : systems_) s->beginFrame();
    // Before the updates, so that a component has had its Start when its first Update comes.
    runStarts();
    forEachRunnable([](Component& c) { c.Update(); }, "Update", &Component::noUpdate_);
    for (auto& s : systems_) s->afterUpdate();
    routines_.tick();
    forEachRunnable([](Component& c) { c.LateUpdate(); }, "LateUpdate", &Component::noLateUpdate_);
    scenes_.update();
    for (auto& s : systems_) s->endFrame();
    // The order of these steps matters: components die and their routines are stopped here, ended
    // routines are reaped next, and only then does purgeDead() free the memory.
    processDestroyQueue();
    routines_.reap();
    purgeDead();
    savePreferencesSoonAfterAChange();
    recordFrame(began);
}

void Engine::recordFrame(std::chrono::steady_clock::time_point began) {
    const auto ended = std::chrono::steady_clock::now();
    const double beganAt = std::chrono::duration<double>(began.time_since_epoch()).count();
    frameStats_.record(beganAt, std::chrono::duration<double>(ended - began).count());
    // Tested once a frame, so a period ends with the first frame that began late enough, not at an
    // exact time.
    if (beganAt - frameStats_.periodStart() >= kFrameLogSeconds) {
        Log::info(describePeriod(frameStats_.takePeriod(), residentBytes()));
    }
}

// A game killed by the system keeps what changed up to a moment before. A burst of
// changes within the delay is one write.
void Engine::savePreferencesSoonAfterAChange() {
    if (!preferences_ || !preferences_->hasUnsavedChanges()) {
        preferencesChangedAt_ = -1;
        return;
    }
    const double now = time_.unscaledTime();
    // The wait counts from the first unsaved change seen and later changes do not restart it. A
    // change seen at 10 s is written on the first frame at or after 10 s plus the delay, even if
    // others keep coming; -1 means nothing is waiting.
    if (preferencesChangedAt_ < 0) preferencesChangedAt_ = now;
    if (now - preferencesChangedAt_ < kPreferencesSaveDelaySeconds) return;
    preferences_->Save();
    preferencesChangedAt_ = -1;
}

void Engine::stepFrames(int frames, float fixedDelta) {
    for (int i = 0; i < frames && !quitRequested(); ++i) step(fixedDelta);
}

void Engine::stepSeconds(double seconds, float fixedDelta) {
    // Aiming half a step short keeps rounding from adding a frame. From time 0, 1 s in steps of
    // 0.1 gives an end of 0.95: the tenth step reaches about 1.0 and stops the loop, even if the
    // sum is slightly below 1.
    double end = time_.unscaledTime() + seconds - fixedDelta * 0.5;
    while (time_.unscaledTime() < end && !quitRequested()) step(fixedDelta);
}

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    // A scene being built claims every new object, even one whose parent lies in another scene.
    // Otherwise the parent's scene is used, and the active scene only for a root.
    int scene = building_ ? buildScene_ : (parent ? parent->scene() : scenes_.ensureActiveScene());
    structureChanged();
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), scene));
    SceneObject& object = *objects_.back();
    if (parent) object.setParent(parent, false);
    if (building_) builtObjects_.push_back(&object);
    return object;
}

// Copies one object, then its children by recursion, adding each pair to `map` and each copy to
// `created`, parents first. No hook runs here, because the copied components may still refer to
// the originals until instantiate() has called OnCloned.
SceneObject& Engine::copyHierarchy(const SceneObject& original, SceneObject* parent, CloneMap& map,
                                   std::vector<SceneObject*>& created) {
    int scene = building_ ? buildScene_ : (parent ? parent->scene() : scenes_.ensureActiveScene());
    structureChanged();
    objects_.push_back(std::make_unique<SceneObject>(*this, original.name(), scene));
    SceneObject& copy = *objects_.back();
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.copyLocalFrom(original.transform_);
    if (parent) {
        copy.parent_ = parent;
        parent->children_.push_back(&copy);
    }
    map.objects_.emplace_back(&original, &copy);
    created.push_back(&copy);
    for (std::size_t i = 0; i < original.components_.size(); ++i) {
        const Component& component = *original.components_[i];
        if (component.isDestroyed()) continue;
        const auto& cloner = original.cloners_[i];
        // A component that cannot be copied is logged and left out, so the copy may have fewer
        // components than the original.
        if (!cloner) {
            Log::error("Cannot copy " + typeName(component) + " of '" + original.name() + "': it is not copyable");
            continue;
        }
        auto clone = cloner(component);
        Component& ref = *clone;
        ref.owner_ = &copy;
        ref.typeSlot();
        // components_ and cloners_ must grow together: the cloner of a component is found by the
        // same index.
        copy.components_.push_back(std::move(clone));
        copy.cloners_.push_back(cloner);
        map.components_.emplace_back(&component, &ref);
    }
    structureChanged();  // the copy's components are in place
    for (auto* child : original.children_) {
        if (!child->isDestroyed()) copyHierarchy(*child, &copy, map, created);
    }
    return copy;
}

SceneObject& Engine::instantiate(const SceneObject& original, SceneObject* parent) {
    CloneMap map;
    std::vector<SceneObject*> created;
    Vec3 worldPosition = original.transform().position();
    SceneObject& copy = copyHierarchy(original, parent, map, created);
    // A copy without a parent would otherwise take the local position as its world position. A
    // template at local x 2 under a plain parent at x 3 stands at x 5, and so must its copy. Under
    // a given parent the local position is kept.
    if (!parent) copy.transform().setPosition(worldPosition);
    // Waits until the whole hierarchy is copied, so the map knows every pair, and runs before any
    // Awake, which then sees redirected references.
    for (auto* object : created) {
        for (auto& component : object->components_) {
            guarded(*component, "OnCloned", [&] { component->OnCloned(map); });
        }
    }
    if (building_) {
        for (auto* object : created) builtObjects_.push_back(object);
    } else {
        for (auto* object : created) {
            if (!object->activeInHierarchy()) continue;
            // Walked by index because an Awake may add components, which can move the vector's
            // storage. One that was already woken when it was attached is not woken twice.
            for (std::size_t i = 0; i < object->components_.size(); ++i) awakeAndEnable(*object->components_[i]);
        }
    }
    return copy;
}

void Engine::destroy(SceneObject& object) {
    if (object.isDestroyed()) return;
    structureChanged();
    std::vector<SceneObject*> subtree;
    collectSubtree(object, subtree);
    // The whole subtree counts as destroyed from now on, so the find functions pass over it, but
    // its hooks run later. Only the top object is queued, since destroyNow() collects the subtree
    // again.
    for (auto* o : subtree) o->destroyRequested_ = true;
    destroyQueue_.push_back(&object);
}

void Engine::destroy(Component& component) {
    if (component.isDestroyed()) return;
    structureChanged();
    component.destroyRequested_ = true;
    componentDestroyQueue_.push_back(&component);
}

// Moves the whole tree that the object belongs to, from its root down, not just the object.
void Engine::keepAcrossLoads(SceneObject& object) { object.root().setSceneRecursive(SceneManager::kPersistentScene); }

// Searches in order of creation, so among objects of the same name the oldest active one is
// returned. Null if there is none.
SceneObject* Engine::find(std::string_view name) const {
    for (const auto& object : objects_) {
        if (!object->isDestroyed() && object->name() == name && object->activeInHierarchy()) return object.get();
    }
    return nullptr;
}

SceneObject* Engine::findIncludingInactive(std::string_view name) const {
    for (const auto& object : objects_) {
        if (!object->isDestroyed() && object->name() == name) return object.get();
    }
    return nullptr;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    for (const auto& object : objects_) {
        if (!object->isDestroyed() && object->tag() == tag && object->activeInHierarchy()) return object.get();
    }
    return nullptr;
}

std::vector<SceneObject*> Engine::findObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (const auto& object : objects_) {
        if (!object->isDestroyed() && object->tag() == tag && object->activeInHierarchy()) found.push_back(object.get());
    }
    return found;
}

// Includes inactive objects. The list is a copy, so creating objects while walking it does no
// harm, but its pointers last only until the objects are purged.
std::vector<SceneObject*> Engine::liveObjects() const {
    std::vector<SceneObject*> found;
    for (const auto& object : objects_) {
        if (!object->isDestroyed()) found.push_back(object.get());
    }
    return found;
}

double Engine::unpausedRealtime() const {
    const double now = time_.realtimeSinceStartup();
    // Takes off the finished pauses and the running one. Paused from 10 s to 14 s, the result at
    // 20 s is 16; if a new pause starts then, it is still 16 at 25 s.
    return now - pausedSeconds_ - (paused_ ? now - pausedAt_ : 0.0);
}

void Engine::setApplicationPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (paused) {
        pausedAt_ = time_.realtimeSinceStartup();
    } else {
        pausedSeconds_ += time_.realtimeSinceStartup() - pausedAt_;
    }
    // Runs before the save below, so preferences that a component changes in its pause hook are
    // written too.
    forEachRunnable([paused](Component& c) { c.OnApplicationPause(paused); }, "OnApplicationPause");
    // A paused mobile game may be killed without another word.
    if (paused && preferences_) {
        preferences_->Save();
        preferencesChangedAt_ = -1;
    }
    for (const auto& listener : pauseListeners_) listener(paused);
}

bool Engine::quitRequested() const { return quitRequested_ || quitSignalled(); }

void Engine::beginQuit() {
    // Makes later calls do nothing, so OnApplicationQuit is not sent twice. Objects are not
    // destroyed here; that is left to the destructor.
    if (quitting_) return;
    quitting_ = true;
    quitRequested_ = true;
    for (auto& s : systems_) s->quitting();
    forEachRunnable([](Component& c) { c.OnApplicationQuit(); }, "OnApplicationQuit");
}

void Engine::addApplicationPauseListener(std::function<void(bool paused)> listener) {
    pauseListeners_.push_back(std::move(listener));
}

void Engine::beginSceneBuild(int scene) {
    building_ = true;
    buildScene_ = scene;
    builtObjects_.clear();
}

void Engine::endSceneBuild() {
    building_ = false;
    // With the list taken out and building_ already false, objects that the hooks create wake at
    // once and do not alter this walk. Every object of the scene exists before the first Awake, so
    // an Awake may look up any of them.
    auto built = std::move(builtObjects_);
    builtObjects_.clear();
    for (auto* object : built) {
        if (object->isDestroyed() || !object->activeInHierarchy()) continue;
        for (std::size_t i = 0; i < object->components_.size(); ++i) awakeAndEnable(*object->components_[i]);
    }
}

void Engine::componentAttached(Component& component) {
    if (building_) {
        // A component added to an object from outside the scene wakes with the scene too.
        SceneObject* owner = component.owner_;
        if (std::find(builtObjects_.begin(), builtObjects_.end(), owner) == builtObjects_.end()) {
            builtObjects_.push_back(owner);
        }
        return;
    }
    // On an inactive object the component stays asleep until objectActivationChanged() wakes it.
    if (component.owner_->activeInHierarchy()) awakeAndEnable(component);
}

// Brings a component as far as its state allows: Awake once in its life, OnEnable if it is enabled
// and active, then a place in the start queue. Each flag is set before its hook, so a hook that
// leads back here does not run a second time.
void Engine::awakeAndEnable(Component& component) {
    if (component.dead_) return;
    if (!component.awoken_) {
        component.awoken_ = true;
        guarded(component, "Awake", [&] { component.Awake(); });
    }
    // Asked again because Awake may have destroyed the component.
    if (component.destroyRequested_ || component.dead_) return;
    if (component.enabled_ && component.owner_->activeInHierarchy() && !component.enableCalled_) {
        component.enableCalled_ = true;
        guarded(component, "OnEnable", [&] { component.OnEnable(); });
        if (!component.started_ && !component.startQueued_) {
            component.startQueued_ = true;
            startQueue_.push_back(&component);
        }
    }
}

void Engine::disable(Component& component) {
    // Pairs each OnDisable with an earlier OnEnable; a component that was never enabled gets none,
    // so callers need not check.
    if (!component.enableCalled_) return;
    component.enableCalled_ = false;
    guarded(component, "OnDisable", [&] { component.OnDisable(); });
}

void Engine::objectActivationChanged(SceneObject& object, bool nowActive) {
    std::vector<SceneObject*> subtree;
    collectSubtree(object, subtree);
    for (auto* o : subtree) {
        if (o->isDestroyed()) continue;
        // Only objects whose own flags allow it follow the change.
        bool active = o->activeInHierarchy();
        // When a parent is activated, a child whose own flag is off stays asleep, and so does
        // everything below it.
        if (nowActive && active) {
            for (std::size_t i = 0; i < o->components_.size(); ++i) awakeAndEnable(*o->components_[i]);
        } else if (!nowActive) {
            for (auto& c : o->components_) {
                disable(*c);
                // Deactivating an object ends its routines, whereas disabling a single component
                // through setEnabled() only runs OnDisable.
                routines_.stopAllOf(c.get());
            }
        }
    }
}

void Engine::runStarts() {
    // Taken out first, so a component queued by one of these Start hooks waits for the next frame.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto* component : queue) {
        component->startQueued_ = false;
        // One that was disabled before its Start is dropped, but with startQueued_ cleared above,
        // the next awakeAndEnable() queues it again.
        if (component->dead_ || component->started_ || !component->isActiveAndEnabled()) continue;
        // One marked for destruction (with its object) goes at the end of this frame unstarted.
        if (component->isDestroyed() || component->sceneObject().isDestroyed()) continue;
        component->started_ = true;
        // Makes the cached list stale, so the component gets its first Update in this same frame.
        hooksChanged();
        guarded(*component, "Start", [&] { component->Start(); });
    }
}

// Calls one hook on every started, active and enabled component, in the order their objects were
// created. `skip` names a flag that excludes a component: the base Update and LateUpdate set
// theirs, so a class without an override is called only once per component.
template <class Hook>
void Engine::forEachRunnable(Hook hook, const char* hookName, bool Component::*skip) {
    // The list is made again only when an object or component came or went, an activity,
    // a parent or an enabled flag changed, or a component started: on most frames none did.
    if (runnableStructure_ != structureVersion_ || runnableHooks_ != hooksVersion_) {
        runnable_.clear();
        for (const auto& object : objects_) {
            if (object->isDestroyed() || !object->activeInHierarchy()) continue;
            for (const auto& c : object->components_) {
                if (c->started_ && c->enabled_ && !c->isDestroyed()) runnable_.emplace_back(c.get(), c->life_.watch());
            }
        }
        runnableStructure_ = structureVersion_;
        runnableHooks_ = hooksVersion_;
    }
    // Walked from a copy of our own: a hook may pause the app, whose hooks walk the list too.
    auto snapshot = std::move(runnable_);
    const std::uint64_t listedStructure = runnableStructure_, listedHooks = runnableHooks_;
    runnable_.clear();
    // Marks the cache as empty, so a walk started inside a hook makes its own list instead of
    // using the one moved out.
    runnableStructure_ = 0;
    for (auto& [component, life] : snapshot) {
        if (skip && component->*skip) continue;
        // While nothing changed since the list was made, everything on it is still alive,
        // active and enabled; after a change each is asked again.
        const bool unchanged = structureVersion_ == listedStructure && hooksVersion_ == listedHooks;
        // If one Update disables another component further down the list, the versions differ and
        // that component is skipped in this same walk.
        if (!unchanged && (life.expired() || !component->isActiveAndEnabled())) continue;
        auto& target = *component;  // a plain reference: lambdas capture it on every compiler
        guarded(target, hookName, [&] { hook(target); });
    }
    if (runnableStructure_ == 0) {  // no walk inside ours listed them again
        runnable_ = std::move(snapshot);
        // Stored with the versions it was made under, not the present ones, so a change during the
        // walk makes the next walk build the list anew.
        runnableStructure_ = listedStructure;
        runnableHooks_ = listedHooks;
    }
}

void Engine::destroyComponentNow(Component& component) {
    if (component.dead_) return;
    structureChanged();
    disable(component);
    routines_.stopAllOf(&component);
    // A component that never woke gets no OnDestroy, just as it had no Awake. It stays in its
    // object, marked dead, until purgeDead().
    if (component.awoken_) guarded(component, "OnDestroy", [&] { component.OnDestroy(); });
    component.dead_ = true;
    component.life_.expire();
    deadToPurge_ = true;
}

void Engine::destroyNow(SceneObject& object) {
    if (object.dead_) return;
    structureChanged();
    std::vector<SceneObject*> subtree;
    collectSubtree(object, subtree);
    for (auto* o : subtree) o->destroyRequested_ = true;
    // Every OnDisable in the subtree runs before the first OnDestroy, so no component is torn down
    // while another one is still enabled.
    for (auto* o : subtree) {
        for (auto& c : o->components_) disable(*c);
    }
    for (auto* o : subtree) {
        for (auto& c : o->components_) {
            // It was destroyed on its own earlier and has had its hooks, but is not purged yet.
            if (c->dead_) continue;
            routines_.stopAllOf(c.get());
            if (c->awoken_) guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            c->dead_ = true;
            c->life_.expire();
        }
        o->dead_ = true;
        o->life_.expire();
    }
    deadToPurge_ = true;
    // Only the top object is unlinked, as its parent may live on; links inside the subtree go when
    // the objects are freed together.
    if (object.parent_) {
        auto& siblings = object.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
        object.parent_ = nullptr;
    }
}

void Engine::processDestroyQueue() {
    // OnDestroy hooks may destroy more; keep going until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Each queue is moved out before its walk, so hooks add to a fresh one. An object queued
        // twice, say by itself and then within its parent, is harmless: destroyNow() returns at
        // once for a dead one.
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto* c : components) destroyComponentNow(*c);
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto* o : objects) destroyNow(*o);
    }
}

void Engine::purgeDead() {
    if (!deadToPurge_) return;
    deadToPurge_ = false;
    // The start queue holds plain pointers, so dead components must leave it before they are freed
    // below.
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), [](Component* c) { return c->dead_; }),
                      startQueue_.end());
    for (auto& object : objects_) {
        if (object->dead_) continue;
        auto& comps = object->components_;
        // Backwards, so that erasing an entry does not shift those still to be looked at. The
        // cloner at the same index goes too, which keeps both lists in step.
        for (std::size_t i = comps.size(); i-- > 0;) {
            if (comps[i]->dead_) {
                structureChanged();
                comps.erase(comps.begin() + static_cast<std::ptrdiff_t>(i));
                object->cloners_.erase(object->cloners_.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    // Dead objects were passed over above because erasing them here frees their components as
    // well.
    auto dead = std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->dead_; });
    if (dead != objects_.end()) {
        structureChanged();
        objects_.erase(dead, objects_.end());
    }
}

namespace Time {
// These shortcuts throw std::logic_error when no engine exists, as Engine::current() does.
float deltaTime() { return Engine::current().time().deltaTime(); }
float unscaledDeltaTime() { return Engine::current().time().unscaledDeltaTime(); }
double time() { return Engine::current().time().time(); }
double realtimeSinceStartup() { return Engine::current().time().realtimeSinceStartup(); }
float timeScale() { return Engine::current().time().timeScale(); }
void setTimeScale(float scale) { Engine::current().time().setTimeScale(scale); }
std::uint64_t frameCount() { return Engine::current().time().frameCount(); }
}  // namespace Time

namespace Random {
// The argument types pick the version: Range(1.0f, 6.0f) comes here, while Range(1, 6) calls the
// whole-number one below.
float Range(float min, float max) { return Engine::current().random().range(min, max); }
int Range(int min, int max) { return Engine::current().random().range(min, max); }
}  // namespace Random

}  // namespace Vellum::Platform
