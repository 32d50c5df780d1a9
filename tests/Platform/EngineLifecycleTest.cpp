/*
 * Pins down the engine's rules for components and objects: the order of hooks, when activation and
 * destruction take effect, look-ups, copying, transforms, pausing, quitting and the log file. Many
 * tests attach Recorder components, which append each hook they receive to the fixture's trace,
 * then step some frames and compare the trace with an exact list. take empties the trace, so a
 * comparison covers what happened since the previous take. The order in which a test creates its
 * objects matters, because the hooks of a frame follow it.
 */
#include "Platform/AtomicFile.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/ObjectRef.hpp"
#include "Support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Vellum::Platform {
namespace {

using Trace = std::vector<std::string>;

// Writes every hook it receives into a trace, prefixed with a label.
class Recorder : public Component {
public:
    // The trace is borrowed and must outlive the component, which still writes OnDisable and
    // OnDestroy to it when the engine shuts down.
    Recorder(Trace& trace, std::string label) : trace_(&trace), label_(std::move(label)) {}
    // A copy writes to the same trace under the same label as its source.
    Recorder(const Recorder&) = default;

    void record(const std::string& what) { trace_->push_back(label_ + "." + what); }

protected:
    void Awake() override { record("Awake"); }
    void OnEnable() override { record("OnEnable"); }
    void Start() override { record("Start"); }
    void Update() override { record("Update"); }
    void LateUpdate() override { record("LateUpdate"); }
    void OnDisable() override { record("OnDisable"); }
    void OnDestroy() override { record("OnDestroy"); }
    void OnApplicationPause(bool paused) override { record(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { record("Quit"); }

private:
    Trace* trace_;
    std::string label_;
};

// The two markers have no behaviour and differ only in type, which is all that the look-up tests
// need.
class Marker : public Component {};
class OtherMarker : public Component {};

class LifecycleTest : public Testing::EngineFixture {
protected:
    Trace trace;
    // Calling it without using the result drops what the set-up has recorded so far.
    Trace take() { return std::exchange(trace, {}); }
};

TEST_F(LifecycleTest, HooksRunInOrderOverAComponentsLife) {
    SceneObject& object = engine->createObject("Cat");
    object.addComponent<Recorder>(trace, "r");
    EXPECT_EQ(take(), (Trace{"r.Awake", "r.OnEnable"})) << "created and enabled at once";

    frames(1);
    EXPECT_EQ(take(), (Trace{"r.Start", "r.Update", "r.LateUpdate"})) << "first frame";
    frames(1);
    EXPECT_EQ(take(), (Trace{"r.Update", "r.LateUpdate"})) << "every frame, Start only once";

    object.SetActive(false);
    frames(1);
    EXPECT_EQ(take(), (Trace{"r.OnDisable"})) << "an inactive object gets no frames";
    object.SetActive(true);
    frames(1);
    EXPECT_EQ(take(), (Trace{"r.OnEnable", "r.Update", "r.LateUpdate"})) << "no second Awake or Start";

    engine->addApplicationPauseListener([this](bool paused) { trace.push_back(paused ? "engine.Pause" : "engine.Resume"); });
    // Of these three calls only the first and the last change the state, so the trace holds one
    // pause and one resume.
    engine->setApplicationPaused(true);
    engine->setApplicationPaused(true);
    engine->setApplicationPaused(false);
    EXPECT_EQ(take(), (Trace{"r.Pause", "engine.Pause", "r.Resume", "engine.Resume"}))
        << "a repeated pause is not reported twice; listeners hear it after the components";

    engine->destroy(object);
    EXPECT_TRUE(take().empty()) << "destruction waits for the end of the frame";
    EXPECT_EQ(engine->find("Cat"), nullptr) << "but the object is no longer found";
    frames(1);
    EXPECT_EQ(take(), (Trace{"r.OnDisable", "r.OnDestroy"})) << "a destroyed object gets no Update";
    frames(1);
    EXPECT_TRUE(take().empty());
}

TEST_F(LifecycleTest, DisabledComponentAndInactiveObject) {
    SceneObject& parent = engine->createObject("Parent");
    // The parent is switched off before the component is added, so the child is never active up to
    // the later SetActive(true).
    parent.SetActive(false);
    SceneObject& child = engine->createObject("Child", &parent);
    child.addComponent<Recorder>(trace, "child");
    frames(1);
    EXPECT_TRUE(take().empty()) << "nothing runs under an inactive parent, not even Awake";

    // The Awake held back until now comes with the activation, followed by OnEnable; Start then
    // belongs to the next frame as usual.
    parent.SetActive(true);
    frames(1);
    EXPECT_EQ(take(), (Trace{"child.Awake", "child.OnEnable", "child.Start", "child.Update", "child.LateUpdate"}));

    auto& other = engine->createObject("Other").addComponent<Recorder>(trace, "other");
    other.setEnabled(false);
    // Drops the Awake, OnEnable and OnDisable that came from adding and disabling the component.
    take();
    frames(2);
    EXPECT_EQ(take(), (Trace{"child.Update", "child.LateUpdate", "child.Update", "child.LateUpdate"}))
        << "a disabled component is awake but gets no frames";
    other.setEnabled(true);
    frames(1);
    // The component was disabled before its first frame, so its Start is still due. It runs ahead
    // of every Update of the frame, even that of the older child, and all Updates come before the
    // first LateUpdate.
    EXPECT_EQ(take(), (Trace{"other.OnEnable", "other.Start", "child.Update", "other.Update", "child.LateUpdate",
                             "other.LateUpdate"}));
}

// Makes, from its Update, the changes it is given (once).
class Meddler : public Component {
public:
    std::function<void()> act;

protected:
    void Update() override {
        // The exchange empties act before the callback runs, so the changes are made once however
        // many frames follow.
        if (act) std::exchange(act, nullptr)();
    }
};

class LateOnly : public Component {
public:
    int lates = 0;

protected:
    void LateUpdate() override { ++lates; }
};

TEST_F(LifecycleTest, AChangeMadeDuringAFrameIsSeenByTheRestOfIt) {
    // The meddler is created first, so its Update leads the pass and its changes fall before the
    // other objects have had theirs.
    auto& meddler = engine->createObject("Meddler").addComponent<Meddler>();
    SceneObject& hidden = engine->createObject("Hidden");
    hidden.addComponent<Recorder>(trace, "hidden");
    auto& disabled = engine->createObject("Disabled").addComponent<Recorder>(trace, "disabled");
    SceneObject& doomed = engine->createObject("Doomed");
    doomed.addComponent<Recorder>(trace, "doomed");
    SceneObject& grows = engine->createObject("Grows");
    auto& late = engine->createObject("Late").addComponent<LateOnly>();
    frames(3);
    take();

    meddler.act = [&] {
        hidden.SetActive(false);
        disabled.setEnabled(false);
        engine->destroy(doomed);
        grows.addComponent<Recorder>(trace, "new");
    };
    frames(1);
    // The first four entries are written inside the callback, in the order of its calls. destroy
    // leaves none there because it only marks the object. doomed therefore still gets its Update,
    // but no LateUpdate, which is a new pass.
    EXPECT_EQ(take(), (Trace{"hidden.OnDisable", "disabled.OnDisable", "new.Awake", "new.OnEnable", "doomed.Update",
                             "doomed.OnDisable", "doomed.OnDestroy"}))
        << "what the frame's first Update hid or disabled gets no Update after it, nor LateUpdate; an object "
           "marked for destruction finishes the pass it is in and goes at the end of the frame; the new "
           "component waits for its first frame";
    frames(1);
    EXPECT_EQ(take(), (Trace{"new.Start", "new.Update", "new.LateUpdate"}));

    disabled.setEnabled(true);
    hidden.SetActive(true);
    frames(1);
    // The two OnEnable entries follow the order of the calls above, disabled first, while the
    // Updates go back to the order of the objects, hidden first.
    EXPECT_EQ(take(), (Trace{"disabled.OnEnable", "hidden.OnEnable", "hidden.Update", "disabled.Update", "new.Update",
                             "hidden.LateUpdate", "disabled.LateUpdate", "new.LateUpdate"}))
        << "back in every frame, in the objects' order";
    // Three frames of set-up and three single ones since make 6, with none lost while other
    // components came and went.
    EXPECT_EQ(late.lates, 6) << "a class with only LateUpdate gets it every frame";
}

class ThrowsInUpdate : public Component {
protected:
    void Update() override { throw std::runtime_error("yarn tangled"); }
};

TEST_F(LifecycleTest, AnErrorInAHookIsLoggedAndTheFrameGoesOn) {
    engine->createObject("Bad").addComponent<ThrowsInUpdate>();
    engine->createObject("Good").addComponent<Recorder>(trace, "good");
    take();
    frames(2);
    // One line for each of the two frames: a component that throws is not switched off and gets
    // its Update again in the next frame.
    EXPECT_EQ(log->count("yarn tangled"), 2u);
    EXPECT_TRUE(log->containsError("Update on 'Bad'"));
    EXPECT_EQ(take(), (Trace{"good.Start", "good.Update", "good.LateUpdate", "good.Update", "good.LateUpdate"}));
}

TEST_F(LifecycleTest, FindsByTypeNameAndTag) {
    SceneObject& active = engine->createObject("Bowl");
    active.setTag("Food");
    active.addComponent<Marker>();
    SceneObject& hidden = engine->createObject("Box");
    hidden.setTag("Food");
    hidden.addComponent<Marker>();
    hidden.addComponent<OtherMarker>();
    hidden.SetActive(false);
    SceneObject& underHidden = engine->createObject("Toy", &hidden);
    underHidden.addComponent<OtherMarker>();

    // Look-ups by type skip inactive objects unless the argument is true, so the Marker on Box
    // counts only in the second call.
    EXPECT_EQ(engine->findObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(engine->findObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_EQ(engine->findObjectOfType<OtherMarker>(), nullptr) << "inactive through the parent as well";
    EXPECT_NE(engine->findObjectOfType<OtherMarker>(true), nullptr);
    EXPECT_EQ(engine->findObjectsOfType<OtherMarker>(true).size(), 2u);
    EXPECT_NE(engine->findObjectOfType<Component>(), nullptr) << "found through a base class";

    EXPECT_EQ(engine->find("Bowl"), &active);
    EXPECT_EQ(engine->find("Box"), nullptr);
    EXPECT_EQ(engine->findIncludingInactive("Box"), &hidden);
    EXPECT_EQ(engine->find("Nothing"), nullptr);

    EXPECT_EQ(engine->findWithTag("Food"), &active);
    EXPECT_EQ(engine->findObjectsWithTag("Food").size(), 1u);
    EXPECT_EQ(engine->findWithTag("Untagged"), nullptr) << "children are not tagged here";

    EXPECT_EQ(hidden.findChild("Toy"), &underHidden);
    EXPECT_EQ(hidden.child(0), &underHidden);

    // Bowl is the only active object with a Marker or the Food tag. Once it is marked, all three
    // look-ups must come back empty without a frame in between.
    engine->destroy(active);
    EXPECT_EQ(engine->find("Bowl"), nullptr);
    EXPECT_EQ(engine->findObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(engine->findWithTag("Food"), nullptr);
}

// A card of a list: keeps references to its own label child and to a shared panel.
class Card : public Component {
public:
    int price = 0;
    // The three references cover the cases of copying: an object inside the template, one outside
    // it, and a component inside it.
    Ref<SceneObject> label;
    Ref<SceneObject> panel;
    Ref<Marker> labelMarker;
    // This is copied along with the other fields, so finding 0 on a fresh copy also relies on the
    // template never having been awake.
    int awakeCount = 0;

protected:
    void Awake() override { ++awakeCount; }
    // When this runs, the copied fields still point at what the template pointed at. The map
    // replaces whatever was copied along with its copy and hands back the rest unchanged. Without
    // this step a copied card would go on changing the template's label.
    void OnCloned(const CloneMap& map) override {
        label = map.map(label.get());
        panel = map.map(panel.get());
        labelMarker = map.mapAs(labelMarker.get());
    }
};

// The deleted copy constructor leaves the engine no way to duplicate this component. instantiate
// must log that, leave the component out and still copy the rest of the object.
class NotCopyable : public Component {
public:
    NotCopyable() = default;
    NotCopyable(const NotCopyable&) = delete;
};

TEST_F(LifecycleTest, CopyingATemplateCopiesComponentsChildrenAndRemapsReferences) {
    SceneObject& panel = engine->createObject("Panel");
    SceneObject& templ = engine->createObject("CardTemplate", &panel);
    templ.SetActive(false);  // templates wait inactive under their container
    templ.setTag("Card");
    templ.setLayer(5);
    templ.transform().setLocalPosition({1, 2, 0});
    SceneObject& label = engine->createObject("Label", &templ);
    auto& labelMarker = label.addComponent<Marker>();
    auto& card = templ.addComponent<Card>();
    card.price = 30;
    card.label = &label;
    card.panel = &panel;
    card.labelMarker = &labelMarker;
    templ.addComponent<NotCopyable>();

    // The copy goes under the same panel as the template, so its local position can be compared
    // directly.
    SceneObject& copy = engine->instantiate(templ, &panel);
    EXPECT_TRUE(log->containsError("not copyable"));
    EXPECT_EQ(copy.name(), "CardTemplate");
    EXPECT_EQ(copy.tag(), "Card");
    EXPECT_EQ(copy.layer(), 5);
    EXPECT_FALSE(copy.activeSelf()) << "the copy of an inactive template is inactive";
    EXPECT_EQ(copy.parent(), &panel);
    EXPECT_EQ(copy.transform().localPosition(), (Vec3{1, 2, 0}));
    ASSERT_EQ(copy.childCount(), 1u);
    SceneObject& copiedLabel = *copy.child(0);
    EXPECT_NE(&copiedLabel, &label);
    EXPECT_NE(copiedLabel.getComponent<Marker>(), nullptr);
    EXPECT_EQ(copy.getComponent<NotCopyable>(), nullptr);

    Card* copiedCard = copy.getComponent<Card>();
    ASSERT_NE(copiedCard, nullptr);
    EXPECT_NE(copiedCard, &card);
    EXPECT_EQ(copiedCard->price, 30);
    EXPECT_EQ(copiedCard->label.get(), &copiedLabel) << "a reference inside the template follows the copy";
    EXPECT_EQ(copiedCard->labelMarker.get(), copiedLabel.getComponent<Marker>());
    EXPECT_EQ(copiedCard->panel.get(), &panel) << "a reference outside the template stays";
    EXPECT_EQ(copiedCard->awakeCount, 0) << "an inactive copy is not awake yet";

    copy.SetActive(true);
    EXPECT_EQ(copiedCard->awakeCount, 1);
    EXPECT_EQ(card.awakeCount, 0) << "the template itself is untouched";
    EXPECT_EQ(card.label.get(), &label);

    // With no parent given, the copy becomes a top-level object and does not join the template's
    // siblings.
    SceneObject& topLevel = engine->instantiate(templ);
    EXPECT_EQ(topLevel.parent(), nullptr);
    EXPECT_EQ(topLevel.transform().position(), templ.transform().position()) << "keeps the world position";
}

// An interface a component takes on beside Component, so its part sits at an offset.
struct Squeaks {
    virtual ~Squeaks() = default;
    virtual int squeak() const = 0;
    long padding = 0;
};
// Component is the first base, so the Squeaks part of a Mouse has an address of its own. A look-up
// that returned the component's address as a Squeaks pointer would make squeak a call through the
// wrong part of the object.
class Mouse : public Component, public Squeaks {
public:
    explicit Mouse(int voice) : voice(voice) {}
    int squeak() const override { return voice; }
    int voice;
};
// Takes Squeaks on only through Mouse, so a look-up has to see past the object's own class.
class FieldMouse : public Mouse {
public:
    FieldMouse() : Mouse(7) {}
};

TEST_F(LifecycleTest, LookUpsByTypeAnswerTheSameEveryTimeForEveryObject) {
    // The answers are worked out once per class and then reused: each object must still get
    // its own component, through a second base as through the first, and a class that is not
    // the one asked for must stay not found.
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 3; ++i) {
        SceneObject& o = engine->createObject("Mouse" + std::to_string(i));
        o.addComponent<Marker>();
        o.addComponent<Mouse>(i);
        objects.push_back(&o);
    }
    SceneObject& field = engine->createObject("Field");
    field.addComponent<FieldMouse>();
    // The second round asks the same questions again, so that it meets the answers kept from the
    // first.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i) {
            SceneObject& o = *objects[static_cast<std::size_t>(i)];
            Mouse* mouse = o.getComponent<Mouse>();
            ASSERT_NE(mouse, nullptr);
            Squeaks* squeaks = o.getComponent<Squeaks>();
            // The static_cast lets the language work out the expected address, offset included.
            ASSERT_EQ(squeaks, static_cast<Squeaks*>(mouse)) << "the interface's own address";
            // The voice is the object's index, so an answer that kept the component itself, and
            // not just where to find it, would return 0 for all three mice.
            EXPECT_EQ(squeaks->squeak(), i);
            EXPECT_EQ(o.getComponent<OtherMarker>(), nullptr);
            EXPECT_EQ(o.getComponents<Component>().size(), 2u);
        }
        EXPECT_EQ(field.getComponent<Squeaks>()->squeak(), 7) << "a subclass, through its base's interface";
        EXPECT_EQ(field.getComponent<Marker>(), nullptr);
        // Three mice and the field mouse, which is found through its base.
        EXPECT_EQ(engine->findObjectsOfType<Squeaks>().size(), 4u);
    }
}

TEST_F(LifecycleTest, FindingByTypeSeesEveryChangeSinceTheLastLookUp) {
    // The answer is kept between look-ups: each change that alters it must be seen at once.
    auto count = [&](bool inactiveToo = false) { return engine->findObjectsOfType<Marker>(inactiveToo).size(); };
    SceneObject& shelf = engine->createObject("Shelf");
    SceneObject& cup = engine->createObject("Cup");
    EXPECT_EQ(count(), 0u);
    Marker& marker = cup.addComponent<Marker>();
    EXPECT_EQ(count(), 1u) << "a component added";
    // The cup is not on the shelf yet, so this change must leave the count alone.
    shelf.SetActive(false);
    EXPECT_EQ(count(), 1u);
    cup.setParent(&shelf);
    EXPECT_EQ(count(), 0u) << "moved under an inactive parent";
    EXPECT_EQ(count(true), 1u);
    shelf.SetActive(true);
    EXPECT_EQ(count(), 1u) << "the parent activated";
    // The copy is made without a parent and so stands outside the shelf, with a Marker of its own.
    SceneObject& copy = engine->instantiate(cup);
    EXPECT_EQ(count(), 2u) << "a copy";
    // This takes the Marker off the original cup only, so the one left to count is the copy's.
    engine->destroy(marker);
    EXPECT_EQ(count(), 1u) << "a component destroyed (at once, though it goes at the end of the frame)";
    // Now the component really goes; it must not be subtracted a second time.
    engine->step(1.0f / 60);
    EXPECT_EQ(count(), 1u);
    engine->destroy(copy);
    EXPECT_EQ(count(), 0u) << "an object destroyed";
    engine->step(1.0f / 60);
    EXPECT_EQ(count(true), 0u);
}

TEST_F(LifecycleTest, TransformsComposeTheParentChainAndReparentingKeepsTheWorldPosition) {
    SceneObject& parent = engine->createObject("Parent");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalRotation(90);
    parent.transform().setLocalScale({2, 2, 1});
    SceneObject& child = engine->createObject("Child", &parent);
    child.transform().setLocalPosition({1, 0, 0});
    // Compares x and y only, with a tolerance because the rotation goes through sine and cosine. A
    // difference in z passes unnoticed.
    auto near = [](Vec3 a, Vec3 b) { return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f; };
    // A local point is scaled, then rotated, then moved: (1, 0) becomes (2, 0), a quarter turn
    // makes it (0, 2), and the parent at (10, 0) brings it to (10, 2).
    EXPECT_TRUE(near(child.transform().position(), {10, 2, 0}));
    EXPECT_FLOAT_EQ(child.transform().rotation(), 90);
    EXPECT_EQ(child.transform().lossyScale(), (Vec3{2, 2, 1}));

    child.transform().setPosition({10, 4, 0});
    // The same steps backwards: (10, 4) less the parent's position is (0, 4), turned back it is
    // (4, 0), and divided by the scale of 2 it is (2, 0).
    EXPECT_TRUE(near(child.transform().localPosition(), {2, 0, 0}));
    child.setParent(nullptr);
    EXPECT_TRUE(near(child.transform().localPosition(), {10, 4, 0})) << "the world position is kept";
    // With false the local numbers stay and the world position jumps, here from (10, 4) to (2,
    // 20).
    child.setParent(&parent, false);
    EXPECT_TRUE(near(child.transform().localPosition(), {10, 4, 0})) << "or the local one, if asked";
    // An object cannot go under itself or under its own child. Both calls are refused and leave
    // the tree as it was, and the steps below rely on that: child is still under parent.
    child.setParent(&child);
    parent.setParent(&child);
    EXPECT_EQ(parent.parent(), nullptr) << "no cycles";

    // Unrotated (no trigonometry on this path), scaled unevenly, then flattened to nothing.
    parent.transform().setLocalRotation(0);
    parent.transform().setLocalScale({2, 4, 1});
    child.transform().setLocalPosition({1, 1, 0});
    // (1, 1) scaled by 2 and 4 is (2, 4), and the parent's 10 is added to x.
    EXPECT_TRUE(near(child.transform().position(), {12, 4, 0}));
    child.transform().setPosition({14, -4, 0});
    // (14, -4) less (10, 0) is (4, -4), and divided by 2 and 4 that gives (2, -1).
    EXPECT_TRUE(near(child.transform().localPosition(), {2, -1, 0}));
    parent.transform().setLocalScale({0, 4, 1});
    child.transform().setPosition({14, 8, 0});
    // The offset from the parent is (4, 8). The scale of x is 0, so instead of a division by zero
    // x becomes 0, while y is 8 divided by 4.
    EXPECT_TRUE(near(child.transform().localPosition(), {0, 2, 0})) << "a flattened axis maps to 0";
    parent.transform().setLocalScale({2, 2, 1});
    parent.transform().setLocalRotation(90);

    child.addComponent<Recorder>(trace, "child");
    parent.SetActive(false);
    SceneObject& mover = engine->createObject("Mover");
    mover.addComponent<Recorder>(trace, "mover");
    take();
    // OnDisable has to come from setParent itself, as no frame is stepped before the check. The
    // child's own OnDisable was dropped by the take above.
    mover.setParent(&parent);
    EXPECT_EQ(take(), (Trace{"mover.OnDisable"})) << "moving under an inactive parent deactivates";
}

class DestroysOther : public Component {
public:
    // Both arguments are borrowed. The victim has to be alive until the first Update; afterwards
    // the pointer is not used again.
    DestroysOther(Trace& trace, SceneObject& victim) : trace_(&trace), victim_(&victim) {}

protected:
    void Update() override {
        // The flag keeps later frames from passing an object that is already gone to destroy.
        if (!done_) engine().destroy(*victim_);
        done_ = true;
    }
    void LateUpdate() override { trace_->push_back("killer.LateUpdate"); }

private:
    Trace* trace_;
    SceneObject* victim_;
    bool done_ = false;
};

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesTheChildren) {
    SceneObject& victim = engine->createObject("Victim");
    victim.addComponent<Recorder>(trace, "victim");
    SceneObject& child = engine->createObject("Kitten", &victim);
    child.addComponent<Recorder>(trace, "kitten");
    // This is taken while the kitten is alive, since a plain pointer could not be tested after the
    // object is gone.
    Ref<SceneObject> childRef(&child);
    frames(1);
    engine->createObject("Killer").addComponent<DestroysOther>(trace, victim);
    take();
    frames(1);
    // The killer comes after the victim, so the victim's Update of this frame already ran.
    EXPECT_EQ(take(), (Trace{"victim.Update", "kitten.Update", "killer.LateUpdate", "victim.OnDisable",
                             "kitten.OnDisable", "victim.OnDestroy", "kitten.OnDestroy"}));
    EXPECT_FALSE(childRef) << "references read as null once the object is gone";
    EXPECT_EQ(engine->findIncludingInactive("Kitten"), nullptr);
}

TEST_F(LifecycleTest, AnObjectDestroyedBeforeItsFirstFrameIsNeverStarted) {
    SceneObject& doomed = engine->createObject("Doomed");
    doomed.addComponent<Recorder>(trace, "doomed");
    // Awake and OnEnable have already run inside addComponent, which is why the matching OnDisable
    // and OnDestroy still follow although the object never gets a Start.
    engine->destroy(doomed);
    take();
    frames(1);
    EXPECT_EQ(take(), (Trace{"doomed.OnDisable", "doomed.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    SceneObject& object = engine->createObject("Cat");
    auto& a = object.addComponent<Recorder>(trace, "a");
    object.addComponent<Recorder>(trace, "b");
    frames(1);
    take();
    engine->destroy(a);
    // The component disappears from look-ups at once, while its hooks wait for the end of the
    // frame.
    EXPECT_EQ(object.getComponents<Recorder>().size(), 1u);
    frames(1);
    // The component was marked between frames, so it gets no Update in this one, and its closing
    // hooks come after all of b's.
    EXPECT_EQ(take(), (Trace{"b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(object.components().size(), 1u);
}

TEST_F(LifecycleTest, ShuttingDownDestroysEverythingWithItsHooks) {
    engine->createObject("Cat").addComponent<Recorder>(trace, "r");
    take();
    // Destroys the objects without another frame. There is no Quit entry because beginQuit was not
    // called.
    engine.reset();
    EXPECT_EQ(take(), (Trace{"r.OnDisable", "r.OnDestroy"}));
}

// Quitting: the components hear it once, input stops, and the newest objects go first, so
// the managers made first are still there for the screens' OnDestroy.
TEST_F(LifecycleTest, QuittingTellsEveryComponentOnceAndDestroysTheNewestFirst) {
    engine->createObject("Manager").addComponent<Recorder>(trace, "manager");
    SceneObject& screen = engine->createObject("Screen");
    screen.addComponent<Recorder>(trace, "screen");
    engine->createObject("Child", &screen).addComponent<Recorder>(trace, "child");
    frames(1);
    take();
    // beginQuit only announces the quit, so the trace holds no OnDisable yet; the objects go with
    // the engine below.
    engine->beginQuit();
    engine->beginQuit();
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(take(), (Trace{"manager.Quit", "screen.Quit", "child.Quit"}));
    engine.reset();
    // Newest first applies to the top-level objects. The child was created last but goes together
    // with its screen, after it in both passes, and the manager's hooks start once the whole
    // screen is done.
    EXPECT_EQ(take(), (Trace{"screen.OnDisable", "child.OnDisable", "screen.OnDestroy", "child.OnDestroy",
                             "manager.OnDisable", "manager.OnDestroy"}));
}

TEST_F(LifecycleTest, TimeSpentPausedIsNotUnpausedTime) {
    frames(60);
    const double before = engine->unpausedRealtime();
    engine->setApplicationPaused(true);
    // These 120 frames are two seconds that count as real time but not as unpaused time, which is
    // the gap of 2.0 checked at the end. The 30 frames after the pause add the half second.
    frames(120);
    EXPECT_NEAR(engine->unpausedRealtime(), before, 1e-6) << "still while paused";
    engine->setApplicationPaused(false);
    frames(30);
    EXPECT_NEAR(engine->unpausedRealtime(), before + 0.5, 1e-3);
    EXPECT_NEAR(engine->time().realtimeSinceStartup() - engine->unpausedRealtime(), 2.0, 1e-3);
}

class EngineLogTest : public Testing::EngineFixture {
protected:
    EngineOptions options() override {
        // Starts from the base options, so that the log file is the only thing that differs from
        // the other engine tests.
        auto o = EngineFixture::options();
        o.openLogFile = true;
        return o;
    }
};

TEST_F(EngineLogTest, LinesGoToTheLogFileInTheDataDirectoryAndToCaptures) {
    Log::info("Branch to Collections.");
    Log::error("Scene \"X\" couldn't be loaded");
    // The second engine opens the same file, so the lines of the first one must survive it.
    restartEngine();
    Log::info("after the restart");
    // The file belongs to the engine and is closed with it. The line logged next can reach only
    // the capture, which is why it is missing from the text and still counted once at the end.
    engine.reset();
    Log::info("no file any more");

    auto text = readWholeFile(dataDir->path() / "vellum.log");
    // An ASSERT, because the checks below read through the optional.
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("info Branch to Collections."), std::string::npos) << *text;
    EXPECT_NE(text->find("error Scene \"X\" couldn't be loaded"), std::string::npos) << *text;
    EXPECT_NE(text->find("after the restart"), std::string::npos) << "a restart appends";
    EXPECT_EQ(text->find("no file any more"), std::string::npos);

    EXPECT_TRUE(log->contains("Branch to Collections."));
    EXPECT_FALSE(log->containsError("Branch to Collections."));
    EXPECT_TRUE(log->containsError("couldn't be loaded"));
    EXPECT_EQ(log->count("no file any more"), 1u);
}

}  // namespace
}  // namespace Vellum::Platform
