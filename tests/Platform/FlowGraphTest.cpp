/*
 * Tests a state machine loaded from JSON, whose states carry behaviours with enter, update and
 * exit hooks and whose transitions test trigger and boolean parameters. The fixture registers
 * behaviour classes under the names used in the JSON; this must come before loading, since an
 * unknown name makes the load fail. Tests then run frames, in which the engine evaluates the
 * graph, or call Evaluate() to take single steps without a frame. Hooks end up in a shared trace,
 * and load errors are read from the captured log.
 */
#include "Platform/FlowGraph/BehaviourFields.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vellum::Platform {
namespace {

using Trace = std::vector<std::string>;

class Rec : public StateBehaviour {
public:
    explicit Rec(Trace& trace) : trace_(&trace) {}
    // The label comes from the graph text, so one class can serve every state, and two in the same
    // state can be told apart. A missing label shows up as "?".
    void Configure(const BehaviourFields& fields) override { label_ = fields.getString("label", "?"); }
    void OnStateEnter(FlowGraph&) override { trace_->push_back(label_ + ".enter"); }
    void OnStateUpdate(FlowGraph&) override { trace_->push_back(label_ + ".update"); }
    void OnStateExit(FlowGraph&) override { trace_->push_back(label_ + ".exit"); }

private:
    Trace* trace_;
    std::string label_;
};

// A pass-through state: fires "Finish" as soon as it is entered.
class FinishOnEnter : public StateBehaviour {
public:
    void OnStateEnter(FlowGraph& graph) override { graph.SetTrigger("Finish"); }
};

class ThrowsOnEnter : public StateBehaviour {
public:
    void OnStateEnter(FlowGraph&) override { throw std::runtime_error("scene missing"); }
};

// Keeps what the asset configured, to check the field readers.
class SceneFields : public StateBehaviour {
public:
    // Stores a copy, so a test can still query the fields after loading has finished. The
    // parameter hides the member of the same name, hence this->.
    void Configure(const BehaviourFields& fields) override { this->fields = fields; }
    BehaviourFields fields;
};

// Both transitions of B test Finish, and the stricter one to C stands first because the order
// decides. C can only be left when Collections is false, or through Reset like any other state. D
// has no transition of its own and carries two behaviours to show their order.
constexpr const char* kMainGraph = R"({
  "name": "Main",
  "parameters": {"Finish": "trigger", "Reset": "trigger", "Collections": "bool"},
  "entry": "A",
  "anyState": [{"to": "A", "when": {"Reset": true}}],
  "states": [
    {"name": "A", "behaviours": [{"class": "Rec", "label": "A"}],
     "transitions": [{"to": "B", "when": {"Finish": true}}]},
    {"name": "B", "behaviours": [{"class": "Rec", "label": "B"}],
     "transitions": [{"to": "C", "when": {"Finish": true, "Collections": true}},
                     {"to": "D", "when": {"Finish": true}}]},
    {"name": "C", "behaviours": [{"class": "Rec", "label": "C"}],
     "transitions": [{"to": "A", "when": {"Collections": false}}]},
    {"name": "D", "behaviours": [{"class": "Rec", "label": "D"}, {"class": "Rec", "label": "D2"}]}
  ]
})";

class FlowGraphTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Rec needs the trace for its constructor, so it is registered with a factory; the others
        // are default constructed from their type.
        registry.add("Rec", [this] { return std::make_unique<Rec>(trace); });
        registry.add<FinishOnEnter>("FinishOnEnter");
        registry.add<ThrowsOnEnter>("ThrowsOnEnter");
        registry.add<SceneFields>("SceneFields");
        // The component starts without a graph, and each test loads the text it needs into it.
        graph = &engine->createObject("Global").addComponent<FlowGraph>();
    }
    Trace take() { return std::exchange(trace, {}); }
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, not the
    // test that called it.
    void loadMain() { ASSERT_TRUE(graph->LoadFromText(kMainGraph, "main.json", registry)); }

    StateBehaviourRegistry registry;
    FlowGraph* graph = nullptr;
    Trace trace;
};

TEST_F(FlowGraphTest, EvaluatedOncePerFrameWithEnterUpdateAndLeaveHooks) {
    loadMain();
    EXPECT_EQ(graph->Name(), "Main");
    // Loading enters no state. The first evaluation enters the entry state and does nothing else,
    // so the trace shows A.enter without an update.
    EXPECT_EQ(graph->CurrentStateName(), "");
    frames(1);
    EXPECT_EQ(graph->CurrentStateName(), "A");
    EXPECT_EQ(take(), (Trace{"A.enter"}));
    frames(2);
    EXPECT_EQ(take(), (Trace{"A.update", "A.update"}));
    graph->SetTrigger("Finish");
    frames(1);
    EXPECT_EQ(take(), (Trace{"A.exit", "B.enter"})) << "no update in the frame of a transition";
    EXPECT_FALSE(graph->IsTriggerSet("Finish"));
    graph->SetTrigger("Finish");
    frames(1);
    // Collections was never set and counts as false, so B's first transition does not hold and the
    // second one leads to D. Its behaviours are entered in the order of the list.
    EXPECT_EQ(take(), (Trace{"B.exit", "D.enter", "D2.enter"}));
}

TEST_F(FlowGraphTest, ATriggerIsConsumedOnlyByTheFirstTransitionThatTestsIt) {
    loadMain();
    graph->Evaluate();  // enters A
    graph->SetTrigger("Finish");
    graph->SetTrigger("Finish");
    graph->Evaluate();
    EXPECT_EQ(graph->CurrentStateName(), "B");
    graph->Evaluate();
    EXPECT_EQ(graph->CurrentStateName(), "B") << "firing twice before an evaluation counts once";

    // Now both transitions of B hold, and the one to C is taken because it is listed first.
    graph->SetBool("Collections", true);
    EXPECT_TRUE(graph->GetBool("Collections"));
    graph->SetTrigger("Finish");
    graph->Evaluate();
    EXPECT_EQ(graph->CurrentStateName(), "C") << "the first transition whose conditions all hold wins";
    EXPECT_FALSE(graph->IsTriggerSet("Finish"));

    graph->SetTrigger("Finish");  // C has no transition that tests it: it stays set
    graph->Evaluate();
    graph->Evaluate();
    EXPECT_EQ(graph->CurrentStateName(), "C");
    EXPECT_TRUE(graph->IsTriggerSet("Finish"));
    // Finish is still set from before. This evaluation takes just one transition, from C to A, and
    // the next one uses the waiting trigger to go on to B.
    graph->SetBool("Collections", false);
    graph->Evaluate();
    EXPECT_EQ(graph->CurrentStateName(), "A") << "a boolean tested for false";
    EXPECT_TRUE(graph->IsTriggerSet("Finish")) << "a transition that does not test the trigger leaves it";
    graph->Evaluate();
    EXPECT_EQ(graph->CurrentStateName(), "B");
    EXPECT_FALSE(graph->IsTriggerSet("Finish"));

    graph->SetTrigger("Finish");
    // Withdraws the trigger before an evaluation sees it; otherwise B would move on to D.
    graph->ResetTrigger("Finish");
    graph->Evaluate();
    EXPECT_EQ(graph->CurrentStateName(), "B");
}

TEST_F(FlowGraphTest, AnyStateTransitionsComeFirst) {
    loadMain();
    graph->Evaluate();
    graph->SetTrigger("Finish");
    graph->Evaluate();
    take();
    graph->SetTrigger("Reset");
    // Finish alone would take B to D. The Reset transition is tested before the state's own, and
    // Finish stays set because nothing that fired tested it.
    graph->SetTrigger("Finish");
    graph->Evaluate();
    EXPECT_EQ(take(), (Trace{"B.exit", "A.enter"}));
    EXPECT_FALSE(graph->IsTriggerSet("Reset"));
    EXPECT_TRUE(graph->IsTriggerSet("Finish"));
}

TEST_F(FlowGraphTest, AStateThatFinishesOnEntryLeavesOnTheNextEvaluation) {
    ASSERT_TRUE(graph->LoadFromText(R"({
      "parameters": {"Finish": "trigger"},
      "entry": "ParseAccountInfo",
      "states": [
        {"name": "ParseAccountInfo", "behaviours": [{"class": "FinishOnEnter"}],
         "transitions": [{"to": "Home", "when": {"Finish": true}}]},
        {"name": "Home", "behaviours": [{"class": "FinishOnEnter"}, {"class": "ThrowsOnEnter"}],
         "transitions": [{"to": "Done", "when": {"Finish": true}}]},
        {"name": "Done"}
      ]})", "pass.json", registry));
    graph->Evaluate();
    EXPECT_EQ(graph->CurrentStateName(), "ParseAccountInfo");
    EXPECT_TRUE(graph->IsTriggerSet("Finish"));
    // The trigger must be consumed before the new state is entered. Home sets Finish again in its
    // OnStateEnter, and clearing it afterwards would leave the graph stuck there.
    graph->Evaluate();
    EXPECT_EQ(graph->CurrentStateName(), "Home") << "the trigger set on entry survives its own consumption";
    EXPECT_TRUE(log->containsError("Flow graph pass.json, state \"Home\": OnStateEnter failed: scene missing"));
    // Home's second behaviour threw on entry, but the trigger set by the first one still counts
    // and leads to Done.
    graph->Evaluate();
    EXPECT_EQ(graph->CurrentStateName(), "Done") << "a failing behaviour does not stop the others or the graph";
}

TEST_F(FlowGraphTest, BehavioursReadTheirConfiguredFields) {
    // The lists contain one element of the wrong kind each, the number 3 and a plain string, to
    // show that the readers skip such elements and keep the rest.
    ASSERT_TRUE(graph->LoadFromText(R"({
      "parameters": {},
      "entry": "Home",
      "states": [{"name": "Home", "behaviours": [{"class": "SceneFields", "sceneName": "GamePlay",
        "loadingUI": "TitleLoadingUI", "additiveSceneNames": ["UI", 3, "Overlay"], "delay": 1.5,
        "showBar": true, "preProcess": [{"class": "Fade", "seconds": 0.5}, "not an object"]}]}]
    })", "fields.json", registry));
    auto behaviours = graph->BehavioursOf("Home");
    ASSERT_EQ(behaviours.size(), 1u);
    // The cast holds because the graph text gives Home a single behaviour of this class. The
    // reference points into that behaviour, so it is good only as long as the graph keeps it.
    const BehaviourFields& f = static_cast<SceneFields*>(behaviours[0])->fields;
    EXPECT_EQ(f.getString("sceneName"), "GamePlay");
    EXPECT_EQ(f.getString("loadingUI"), "TitleLoadingUI");
    EXPECT_EQ(f.getStringList("additiveSceneNames"), (std::vector<std::string>{"UI", "Overlay"}));
    EXPECT_DOUBLE_EQ(f.getNumber("delay"), 1.5);
    EXPECT_TRUE(f.getBool("showBar"));
    EXPECT_EQ(f.getString("delay", "none"), "none") << "a field of another kind gives the default";
    EXPECT_FALSE(f.has("missing"));
    // Nested objects come back as BehaviourFields too, so they are read with the same getters.
    auto nested = f.getObjectList("preProcess");
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0].getString("class"), "Fade");
    EXPECT_TRUE(graph->BehavioursOf("Nowhere").empty());
}

TEST_F(FlowGraphTest, ADamagedGraphIsReportedWithItsFileAndTheFaultAndStaysEmpty) {
    struct Case {
        // A fragment of the expected log message, not the whole of it.
        const char* json;
        const char* fault;
    };
    const Case cases[] = {
        {R"({"parameters": {}, "entry": "A", "states": [{"name": "A"})", "parse error"},
        {R"({"parameters": {}, "entry": "A", "states": [{"name": "A", "transitions": [{"to": "Z", "when": {}}]}]})",
         "leads to unknown state \"Z\""},
        {R"({"parameters": {}, "entry": "Z", "states": [{"name": "A"}]})", "entry state \"Z\" does not exist"},
        {R"({"parameters": {}, "entry": "A", "states": [{"name": "A", "behaviours": [{"class": "Nope"}]}]})",
         "unknown behaviour class \"Nope\""},
        {R"({"parameters": {}, "entry": "A", "states": [{"name": "A", "transitions": [{"to": "A", "when": {"Go": true}}]}]})",
         "unknown parameter \"Go\""},
        {R"({"parameters": {"Go": "number"}, "entry": "A", "states": [{"name": "A"}]})", "\"bool\" or \"trigger\""},
        {R"({"parameters": {"Go": "trigger"}, "entry": "A", "states": [{"name": "A", "transitions": [{"to": "A", "when": {"Go": false}}]}]})",
         "can only be tested for true"},
        {R"({"parameters": {}, "entry": "A", "states": [{"name": "A"}, {"name": "A"}]})", "appears twice"},
        {R"({"parameters": {}, "entry": "A", "states": []})", "non-empty list"},
        {R"({"parameters": {}, "states": [{"name": "A"}]})", "no \"entry\""},
        {R"([])", "must be a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Without this, a message from an earlier case could satisfy the checks of the current
        // one.
        log->clear();
        // A new component for each case, so no earlier load can influence the result.
        auto& g = engine->createObject("Broken").addComponent<FlowGraph>();
        EXPECT_FALSE(g.LoadFromText(c.json, "Assets/FlowGraphs/broken.json", registry));
        EXPECT_TRUE(log->containsError("Flow graph Assets/FlowGraphs/broken.json is damaged")) << c.fault;
        EXPECT_TRUE(log->containsError(c.fault)) << c.fault;
        EXPECT_FALSE(g.loaded());
        // Evaluating a graph that failed to load has no effect: no state is entered, not even the
        // entry state the text named.
        g.Evaluate();
        EXPECT_EQ(g.CurrentStateName(), "");
    }
    // The components from the loop are still alive and get these frames as well, along with the
    // fixture's own graph, which is not loaded yet.
    frames(2);
    EXPECT_TRUE(take().empty());

    log->clear();
    // An unloaded graph has no parameters, so setting one is reported in the log and does not
    // throw.
    graph->SetTrigger("Finish");
    EXPECT_TRUE(log->containsError("has no trigger \"Finish\""));

    loadMain();
    EXPECT_FALSE(graph->LoadFromText("{", "reload.json", registry));
    EXPECT_TRUE(graph->loaded()) << "a failed reload keeps the graph that was running";
    // Finish exists, but as a trigger, so it is refused as a boolean. The message names main.json,
    // so the failed reload left the old file name in place too.
    graph->SetBool("Finish", true);
    EXPECT_TRUE(log->containsError("Flow graph main.json has no boolean parameter \"Finish\""));
}

class FlowGraphAssetTest : public FlowGraphTest {
protected:
    // root is a member and therefore exists before this override can be reached, since a virtual
    // call made from a base constructor would not arrive here.
    Platform::EngineOptions options() override {
        auto o = EngineFixture::options();
        o.assetRoots = {root.path()};
        return o;
    }
    Testing::TempDirectory root;
};

TEST_F(FlowGraphAssetTest, LoadsFromAnAssetPathAndNamesAMissingOrDamagedFile) {
    // The asset path begins with "Assets/", which stands for the root directory:
    // Assets/FlowGraphs/Main.json is looked up as FlowGraphs/Main.json below it.
    std::filesystem::create_directories(root.path() / "FlowGraphs");
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the graph is loaded.
    std::ofstream(root.path() / "FlowGraphs" / "Main.json") << kMainGraph;
    std::ofstream(root.path() / "FlowGraphs" / "Torn.json") << R"({"parameters": {}, "entr)";
    EXPECT_TRUE(graph->LoadFromAsset("Assets/FlowGraphs/Main.json", registry));
    EXPECT_TRUE(graph->HasParameter("Collections"));

    // A second component is needed because a failed load keeps the graph already running, and
    // loaded() would then stay true.
    auto& other = engine->createObject("Other").addComponent<FlowGraph>();
    EXPECT_FALSE(other.LoadFromAsset("Assets/FlowGraphs/Torn.json", registry));
    EXPECT_TRUE(log->containsError("Flow graph Assets/FlowGraphs/Torn.json is damaged"));
    // A file that is absent gets a different message from one that was read but could not be
    // parsed.
    EXPECT_FALSE(other.LoadFromAsset("Assets/FlowGraphs/Gone.json", registry));
    EXPECT_TRUE(log->containsError("Flow graph Assets/FlowGraphs/Gone.json could not be loaded"));
    EXPECT_FALSE(other.loaded());
}

}  // namespace
}  // namespace Vellum::Platform
