/*
 * Pins down how a Singleton component is found, made and registered, and how Global runs lists of
 * routines. Instance() returns the registered component, takes one found in the scene, or makes a
 * bare object; reading it before or after the component's creation hook must lead to the same
 * result. Scenes are registered as builder functions and loaded to bring in duplicates. The
 * routine tests compare a log of start and end entries with the time that has passed.
 */
#include "Framework/Global.hpp"
#include "Framework/Singleton.hpp"
#include "Support/EngineFixture.hpp"

#include <vector>

using namespace Vellum;
using Platform::Routine;

namespace {

class Manager : public Singleton<Manager> {
public:
    // Marks an instance, so a test can tell that the first one survived with its data.
    int state = 0;
};

// Replaces the creation hook: registers only on first access.
class LazyManager : public Singleton<LazyManager> {
protected:
    void Awake() override {}
};

// Counts its registrations.
class Counted : public Singleton<Counted> {
public:
    // Static, so the count outlives a test and has to be zeroed by the test that reads it.
    static inline int initialized = 0;
    void OnInitialized() override { ++initialized; }
};

// Reaches its own Instance() from its creation hook (which replaces the base one) and
// from OnInitialized, as a manager that wires itself up might.
class SelfReaching : public Singleton<SelfReaching> {
public:
    static inline SelfReaching* fromAwake = nullptr;
    static inline SelfReaching* fromInitialized = nullptr;
    void OnInitialized() override { fromInitialized = &Instance(); }

protected:
    void Awake() override { fromAwake = &Instance(); }
};

class SingletonTest : public Testing::EngineFixture {};

TEST_F(SingletonTest, InstanceWithoutAComponentMakesABareOneThatSurvivesLoads) {
    engine->scenes().registerScene("Empty", [](Platform::Engine&) {});
    ASSERT_FALSE(Manager::IsInitialized());
    auto& manager = Manager::Instance();
    // The name holds a literal T, not the name of the class.
    EXPECT_EQ(manager.sceneObject().name(), "[Singleton]T");
    ASSERT_TRUE(engine->scenes().loadScene("Empty"));
    frames(2);
    EXPECT_TRUE(Manager::IsInitialized());
    EXPECT_EQ(&Manager::Instance(), &manager);
}

TEST_F(SingletonTest, OnInitializedRunsOncePerRegistration) {
    Counted::initialized = 0;
    auto& bare = Counted::Instance();
    EXPECT_EQ(Counted::initialized, 1) << "a bare instance registers once";
    EXPECT_EQ(&Counted::Instance(), &bare);
    EXPECT_EQ(Counted::initialized, 1);
    // A bare instance survives scene loads, so it has to be destroyed by hand; otherwise the
    // component on "C" would be the duplicate.
    engine->destroy(bare.sceneObject());
    frames();
    engine->scenes().registerScene("WithOne", [](Platform::Engine& e) { e.createObject("C").addComponent<Counted>(); });
    ASSERT_TRUE(engine->scenes().loadScene("WithOne"));
    frames();
    EXPECT_EQ(Counted::Instance().sceneObject().name(), "C");
    EXPECT_EQ(Counted::initialized, 2) << "registered again from the new scene, once";
}

TEST_F(SingletonTest, ReachingInstanceFromItsOwnHooksWhileBeingMadeDoesNotHang) {
    SelfReaching::fromAwake = SelfReaching::fromInitialized = nullptr;
    // The creation hook runs inside this call and asks for Instance() before the outer call has
    // returned. The nested call must hand back the component being made, not start another;
    // besides that it logs an error.
    auto& made = SelfReaching::Instance();
    EXPECT_EQ(SelfReaching::fromAwake, &made);
    EXPECT_EQ(SelfReaching::fromInitialized, &made);
    EXPECT_EQ(engine->findObjectsOfType<SelfReaching>().size(), 1u);
    EXPECT_TRUE(log->containsError("SelfReaching::Instance() was asked for by"));
}

TEST_F(SingletonTest, FirstFoundIsRegisteredAndOthersAreDestroyed) {
    engine->scenes().registerScene("Two", [](Platform::Engine& e) {
        // LazyManager does not register in its creation hook, so both components live side by side
        // until Instance() is first called. That call keeps the first one found and destroys the
        // other.
        e.createObject("A").addComponent<LazyManager>();
        e.createObject("B").addComponent<LazyManager>();
    });
    ASSERT_TRUE(engine->scenes().loadScene("Two"));
    frames();
    EXPECT_EQ(engine->findObjectsOfType<LazyManager>().size(), 2u);
    auto& registered = LazyManager::Instance();
    EXPECT_EQ(registered.sceneObject().name(), "A");
    frames();
    EXPECT_EQ(engine->findObjectsOfType<LazyManager>().size(), 1u);
    EXPECT_NE(engine->find("B"), nullptr) << "only the component goes, not its object";
}

TEST_F(SingletonTest, ADuplicateFromALaterSceneDestroysItselfAndTheFirstKeepsItsState) {
    auto build = [](Platform::Engine& e) { e.createObject("Managers").addComponent<Manager>(); };
    engine->scenes().registerScene("Home", build);
    engine->scenes().registerScene("Other", build);
    ASSERT_TRUE(engine->scenes().loadScene("Home"));
    frames();
    auto* first = &Manager::Instance();
    first->state = 42;
    // The second scene brings its own Manager, which finds one already registered and removes
    // itself, so the value 42 is still there afterwards.
    ASSERT_TRUE(engine->scenes().loadScene("Other"));
    frames(2);
    EXPECT_EQ(&Manager::Instance(), first);
    EXPECT_EQ(Manager::Instance().state, 42);
    EXPECT_EQ(engine->findObjectsOfType<Manager>().size(), 1u);
}

TEST_F(SingletonTest, InstanceReadBeforeItsCreationHookStaysRegistered) {
    Manager* early = nullptr;
    engine->scenes().registerScene("Early", [&early](Platform::Engine& e) {
        e.createObject("Managers").addComponent<Manager>();
        // The scene's creation hooks run after the builder: ask for the instance first.
        early = &Manager::Instance();
    });
    ASSERT_TRUE(engine->scenes().loadScene("Early"));
    frames();
    ASSERT_NE(early, nullptr);
    // By now the creation hook has run on a component that was already registered; it must
    // recognize itself and not go away as a duplicate.
    EXPECT_EQ(&Manager::Instance(), early);
    EXPECT_EQ(engine->findObjectsOfType<Manager>().size(), 1u);
}

// The coroutine has its own copy of the name but only a reference to the log, so the vector must
// outlive the routine.
Routine waitSeconds(double seconds, std::vector<std::string>& log, std::string name) {
    log.push_back(name + " start");
    co_await Platform::WaitForSeconds{seconds};
    log.push_back(name + " end");
}

// Finishes without waiting, so its entry shows exactly when its turn came.
Routine instant(std::vector<std::string>& log, std::string name) {
    log.push_back(name);
    co_return;
}

TEST_F(SingletonTest, ParallelTasksTakesAsLongAsTheSlowestRoutine) {
    std::vector<std::string> log;
    auto& global = Global::Instance();
    std::vector<Routine> list;
    list.push_back(waitSeconds(1.0, log, "a"));
    list.push_back(waitSeconds(2.0, log, "b"));
    list.push_back(waitSeconds(0.5, log, "c"));
    auto handle = global.StartRoutine(Global::ParallelTasks(std::move(list)));
    // StartRoutine runs each routine up to its first wait, so all three starts are logged before
    // any time passes.
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "b start", "c start"}));
    // The slowest routine takes 2.0 s: the whole is unfinished at 1.9 s and done at 2.1 s, not
    // after the sum of 3.5 s.
    seconds(1.9);
    EXPECT_FALSE(handle.isDone());
    seconds(0.2);
    EXPECT_TRUE(handle.isDone());

    // With nothing to wait for, the routine is finished as soon as it is started.
    auto empty = global.StartRoutine(Global::ParallelTasks({}));
    EXPECT_TRUE(empty.isDone());
}

TEST_F(SingletonTest, SequentialTasksRunsOneAfterAnotherIncludingAppended) {
    std::vector<std::string> log;
    // Shared, so that the test can still add to the list while the routine is working through it.
    auto list = std::make_shared<std::vector<Routine>>();
    list->push_back(waitSeconds(1.0, log, "a"));
    list->push_back(waitSeconds(1.0, log, "b"));
    auto handle = Global::Instance().StartRoutine(Global::SequentialTasks(list));
    list->push_back(instant(log, "appended"));
    // Creating a routine does not run it: neither b nor the appended one logs anything until its
    // turn.
    EXPECT_EQ(log, (std::vector<std::string>{"a start"}));
    // Slightly over one second, so that a has surely ended and b has started; the second step ends
    // b at about 2.1 s and runs the appended routine at once.
    seconds(1.05);
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "a end", "b start"}));
    seconds(1.05);
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "a end", "b start", "b end", "appended"}));
    EXPECT_TRUE(handle.isDone());
    EXPECT_TRUE(Global::Instance().StartRoutine(Global::SequentialTasks(std::vector<Routine>{})).isDone());
}

}  // namespace
