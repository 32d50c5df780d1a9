/*
 * Builds the objects of a new player's first session in code and hands them to the components that
 * run them. buildFirstSession makes the GamePlayManager first, because the back story's skip
 * button calls it, then fills its fields with the music source, the story panel and the tutorial
 * root. Each private builder returns the object its caller works with or stores. The story panel,
 * the tutorial root and the tutorial's visible parts are left switched off. When a skeleton, the
 * cursor's animation or the behaviour registry is not to be had, that is logged and the build goes
 * on without it.
 */
#include "Scenes/FirstSession.hpp"

#include "Framework/LocalizedText.hpp"
#include "Platform/Audio/AudioClip.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Platform/Log.hpp"
#include "Platform/Skeleton/SkeletonDataLoader.hpp"
#include "Platform/Skeleton/SkeletonGraphic.hpp"
#include "Platform/Sprites/Animator.hpp"
#include "Platform/Sprites/AnimatorController.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Quests/GamePlayManager.hpp"
#include "Scenes/Widgets.hpp"
#include "Tutorial/TeacherSpeachBubbleManager.hpp"
#include "Tutorial/Tutorial.hpp"

#include <string>

namespace Vellum::Scenes {

using namespace Platform;

namespace {

constexpr const char* kBackstoryGraph = "Assets/FlowGraphs/Backstory.json";
constexpr const char* kHomeMusic = "Assets/Resources/Music/HomeBGM.wav";
constexpr const char* kBackstoryMusic = "Assets/Resources/Music/BackstoryBGM.wav";
constexpr const char* kStoneSound = "Assets/Resources/SoundEffect/StoneSummon.wav";
constexpr const char* kTeleStone = "Assets/Resources_moved/Tutorial/TeleStone/TeleStone_SkeletonData.asset";

// The guiding hand: one looping gesture per boolean, back to rest when it is cleared.
constexpr const char* kCursorController = R"({
  "parameters": { "point": false, "gather": false, "giving": false, "house": false },
  "entry": "Rest",
  "states": {
    "Rest": { "length": 0.4, "loop": false },
    "point": { "length": 0.8, "loop": true,
      "position": [ { "time": 0, "x": 40, "y": -40 }, { "time": 0.5, "x": 10, "y": -10 }, { "time": 1, "x": 40, "y": -40 } ],
      "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 0.5, "x": 0.85, "y": 0.85 }, { "time": 1, "x": 1, "y": 1 } ] },
    "gather": { "length": 1.4, "loop": true,
      "position": [ { "time": 0, "x": -170, "y": -230 }, { "time": 0.5, "x": 170, "y": -230 }, { "time": 1, "x": -170, "y": -230 } ] },
    "giving": { "length": 1.6, "loop": true,
      "position": [ { "time": 0, "x": 150, "y": -330 }, { "time": 0.8, "x": 20, "y": -20 }, { "time": 1, "x": 20, "y": -20 } ] },
    "house": { "length": 0.7, "loop": true,
      "position": [ { "time": 0, "x": 30, "y": 60 }, { "time": 0.5, "x": 10, "y": 30 }, { "time": 1, "x": 30, "y": 60 } ] }
  },
  "transitions": [
    { "from": "Any", "to": "point", "conditions": [ { "parameter": "point", "value": true } ] },
    { "from": "Any", "to": "gather", "conditions": [ { "parameter": "gather", "value": true } ] },
    { "from": "Any", "to": "giving", "conditions": [ { "parameter": "giving", "value": true } ] },
    { "from": "Any", "to": "house", "conditions": [ { "parameter": "house", "value": true } ] },
    { "from": "point", "to": "Rest", "conditions": [ { "parameter": "point", "value": false } ] },
    { "from": "gather", "to": "Rest", "conditions": [ { "parameter": "gather", "value": false } ] },
    { "from": "giving", "to": "Rest", "conditions": [ { "parameter": "giving", "value": false } ] },
    { "from": "house", "to": "Rest", "conditions": [ { "parameter": "house", "value": false } ] }
  ]
})";

// The registry is looked up on the engine and may be absent. Null is then returned after one log
// line, so a caller has to test the result before using it.
const StateBehaviourRegistry* registryOf(Engine& engine) {
    const auto* registry = engine.facility<StateBehaviourRegistry>();
    if (!registry) Log::error("First session: no state behaviour registry");
    return registry;
}

// Returns the panel and not the canvas around it, since the panel is the part that gets switched
// on and off. The gates are passed in because the skip button needs them.
SceneObject& buildBackstory(Engine& engine, GamePlayManager& gates) {
    SceneObject& canvasObject = engine.createObject("BackstoryCanvas");
    // Above the tutorial's canvas, which has order 30, so the story covers the teacher and the
    // cursor should both be active.
    canvasObject.addComponent<Canvas>().sortingOrder = 40;
    SceneObject& panel = Widgets::filling(canvasObject, "BackstoryPanel");
    // Fully opaque, because the pictures keep their own proportions and may leave strips of the
    // screen uncovered; without it the home scene would show there.
    Widgets::panelBacking(panel, {0.1f, 0.08f, 0.07f, 1});
    // One text key for each page, read at page - 1. A fifth page needs an entry here as well as a
    // higher loop limit, or the index runs past the end.
    constexpr const char* kCaptions[] = {"Backstory.Page1", "Backstory.Page2", "Backstory.Page3", "Backstory.Page4"};
    for (int page = 1; page <= 4; ++page) {
        // The same string names the object and its picture file: page 2 becomes the object
        // "story_2" and loads "story_2.png". Renaming one alone means splitting the two uses.
        const std::string name = "story_" + std::to_string(page);
        SceneObject& picture = Widgets::filling(panel, name);
        auto& image = picture.addComponent<Image>();
        image.spritePath = "Assets/Resources_moved/Backstory/" + name + ".png";
        image.preserveAspect = true;
        // The page's caption on the plate its picture leaves for it (the lower fifth of the
        // portrait screen), in the player's language.
        SceneObject& plate = Widgets::pinned(picture, "StoryCaptionPlate", Widgets::Anchor::Bottom, {0, 76}, {440, 148});
        Widgets::stack(plate, Axis::Vertical, 0, {}, TextAnchor::MiddleCenter);
        Text& caption = Widgets::label(plate, "StoryCaption", Key(kCaptions[page - 1]),
                                       Widgets::TextStyle::Title);
        caption.fontSize = 32;  // a line of the plate holds thirteen characters
        caption.alignment = TextAnchor::MiddleCenter;
        // A longer translation is shrunk from 32 to no less than 18, on up to three lines. At size
        // 32 a full-width character takes about 32 units, so thirteen of them need 416 of the
        // plate's 440.
        caption.fit = TextFit::Shrink;
        caption.minFontSize = 18;
        caption.maxLines = 3;
        // Pages start hidden one by one, so switching the panel on shows the backing and the skip
        // button until a page is switched on too.
        picture.SetActive(false);
    }
    // "Skip" on the bottom right corner, over the pictures.
    Button& skipButton = Widgets::button(panel, "SkipBackstoryButton", Key("Tutorial.SkipArrow"),
                                         Widgets::ButtonArt::Secondary, {130, 46});
    Widgets::pin(skipButton.sceneObject(), Widgets::Anchor::BottomRight, {-10, 4});
    // The listener keeps a Ref and tests it, so a tap that comes after the manager is gone does
    // nothing instead of reaching a dead object.
    Ref<GamePlayManager> manager(&gates);
    skipButton.onClick.AddListener([manager] {
        if (manager) manager->skipBackstory();
    });
    auto& story = panel.addComponent<FlowGraph>();
    // Without a registry the FlowGraph component is still added but nothing is loaded into it; the
    // pages and the skip button exist either way.
    if (const auto* registry = registryOf(engine)) story.LoadFromAsset(kBackstoryGraph, *registry);
    // The canvas stays on while the panel is off. Whoever holds the panel can then show the story
    // with one SetActive, as no inactive parent holds it back.
    canvasObject.SetActive(true);
    panel.SetActive(false);
    return panel;
}

// The dialog is the return value, and textCarrier is set to the object that holds the spoken text,
// because the tutorial keeps both. The text itself starts empty.
SceneObject& buildTeacherDialog(SceneObject& root, Ref<SceneObject>& textCarrier) {
    // Dims the screen while the teacher talks; the lesson's button (a locked screen leaves
    // only that one) can still be pressed through the shade, the card itself takes the tap.
    SceneObject& dialog = Widgets::filling(root, "TeacherDialog");
    auto& shade = Widgets::panelBacking(dialog, {0.15f, 0.1f, 0.08f, 0.35f});
    shade.raycastTarget = false;
    // The card along the bottom: the teacher's name, what she says, and "tap to continue";
    // the teacher stands on its top left corner.
    SceneObject& card = Widgets::pinned(dialog, "TeacherCard", Widgets::Anchor::Bottom, {0, 50}, {500, 260});
    card.addComponent<Image>().spritePath = Widgets::theme(root).art("panel_frame.png");
    // The margins are left, right, top and bottom, so the 500 by 260 card leaves 422 by 214 for
    // its three lines of content.
    Widgets::stack(card, Axis::Vertical, 4, {30, 48, 22, 24}, TextAnchor::UpperLeft);
    auto& teacher = Widgets::pinned(card, "Teacher", Widgets::Anchor::TopLeft, {-5, 160}, {170, 200}).addComponent<Image>();
    teacher.spritePath = "Assets/Resources_moved/Tutorial/teacher.png";
    teacher.preserveAspect = true;
    // The card stacks its children, and the portrait is one of them. Without this flag the stack
    // would give it a place among the texts and its pinned position on the corner would be lost.
    teacher.sceneObject().addComponent<LayoutElement>().ignoreLayout = true;
    auto& name = Widgets::lineLabel(card, "TeacherName", Key("Tutorial.TeacherName"));
    name.alignment = TextAnchor::MiddleCenter;
    auto& text = Widgets::label(card, "TeacherDialogText", std::string());
    text.alignment = TextAnchor::UpperLeft;
    text.fit = TextFit::Shrink;
    text.minFontSize = 16;
    // The spoken text takes the height that the name and the "tap to continue" line leave over,
    // which keeps that last line at the card's bottom however short the text is.
    Widgets::flexible(text.sceneObject(), 1, 1);
    textCarrier = &text.sceneObject();
    auto& next = Widgets::lineLabel(card, "TeacherDialogNextButton", Key("Tutorial.TapToContinue"),
                                    Widgets::TextStyle::Caption, Color{0.55f, 0.38f, 0.28f, 1});
    next.alignment = TextAnchor::MiddleRight;
    dialog.SetActive(false);
    return dialog;
}

// Unlike the other builders, this one fills the manager's fields itself: the bubble as an object
// to switch on and off, and its text as the component to write to.
SceneObject& buildSpeechBubble(SceneObject& root, TeacherSpeachBubbleManager& bubbles) {
    // Near the top of the screen: the teacher's head on the bubble's left, her words in it.
    SceneObject& bubble = Widgets::pinned(root, "SpeechBubble", Widgets::Anchor::Top, {28, -133}, {440, 110});
    bubble.addComponent<Image>().spritePath = Widgets::theme(root).art("speech_bubble.png");
    Widgets::stack(bubble, Axis::Horizontal, 0, {40, 20, 10, 20}, TextAnchor::MiddleCenter);
    auto& icon = Widgets::pinned(bubble, "TeacherIcon", Widgets::Anchor::Left, {-52, -4}, {80, 92}).addComponent<Image>();
    icon.spritePath = "Assets/Resources_moved/Tutorial/teacher.png";
    icon.preserveAspect = true;
    // Keeps the icon out of the bubble's horizontal stack, so that it can hang over the left edge
    // and the words get the full inner width.
    icon.sceneObject().addComponent<LayoutElement>().ignoreLayout = true;
    auto& text = Widgets::label(bubble, "SpeechText", std::string());
    text.fit = TextFit::Shrink;
    text.minFontSize = 16;
    Widgets::flexible(text.sceneObject(), 1, 1);
    bubbles.speechBubble = &bubble;
    bubbles.speechBubbleText = &text;
    bubble.SetActive(false);
    return bubble;
}

SceneObject& buildCursor(Engine& engine, SceneObject& root) {
    SceneObject& cursor = Widgets::pinned(root, "TutorialCursor", Widgets::Anchor::Centre, {0, -60}, {110, 110});
    auto& image = cursor.addComponent<Image>();
    image.spritePath = "Assets/Resources_moved/Tutorial/cursor.png";
    image.preserveAspect = true;
    // The hand lies on top of the thing it points at, so it must not catch the tap meant for the
    // button below.
    image.raycastTarget = false;
    std::string error;
    // A null controller means the JSON was rejected, with the reason in error. The cursor then
    // stays usable as a still picture without an Animator.
    auto controller = AnimatorController::fromJson(kCursorController, "tutorial cursor", error);
    if (controller) {
        cursor.addComponent<Animator>(controller);
    } else {
        Log::error("First session: the guiding cursor's animation is damaged: " + error);
    }
    cursor.SetActive(false);
    return cursor;
}

SceneObject& buildTeleStone(Engine& engine, SceneObject& root) {
    // Stands on the room's floor where the cat will appear, at about half its drawn size.
    SceneObject& stone = Widgets::pinned(root, "TeleStone", Widgets::Anchor::Centre, {0, -190}, {220, 220});
    // The scale applies to the 220 by 220 rectangle, so the stone's area comes out at 121 units a
    // side.
    stone.transform().setLocalScale({0.55f, 0.55f, 1});
    auto loaded = loadSkeletonData(kTeleStone);
    // When loading fails, the object is still returned, empty. The tutorial can go on switching it
    // on and off without a special case.
    if (loaded.data) {
        SkeletonGraphic::NewSkeletonGraphic(stone, loaded.data);
    } else {
        Log::error("First session: the summoning stone could not be loaded: " + loaded.error);
    }
    stone.SetActive(false);
    return stone;
}

SceneObject& buildTutorial(Engine& engine) {
    // Built switched off: the gates switch it on, and only then does it register and start.
    SceneObject& root = engine.createObject("Tutorial");
    // Has to come before the components are added: Tutorial must not sit on an active object while
    // the fields set further down are still empty.
    root.SetActive(false);
    root.addComponent<Canvas>().sortingOrder = 30;
    auto& tutorial = root.addComponent<Tutorial>();
    auto& bubbles = root.addComponent<TeacherSpeachBubbleManager>();

    SceneObject& mask = Widgets::filling(root, "ScreenMask");
    Widgets::panelBacking(mask, {0, 0, 0, 0.25f});
    mask.SetActive(false);
    tutorial.screenMask = &mask;
    tutorial.teleStone = &buildTeleStone(engine, root);
    Ref<SceneObject> textCarrier;
    tutorial.tutorialTeacherUI = &buildTeacherDialog(root, textCarrier);
    tutorial.tutorialTeacherText = textCarrier;
    buildSpeechBubble(root, bubbles);
    tutorial.tutorialCursor = &buildCursor(engine, root);

    // A child of the tutorial root, so the sound source is switched off and on together with the
    // tutorial.
    SceneObject& sfx = engine.createObject("StoneSFX", &root);
    auto& source = sfx.addComponent<AudioSource>();
    source.outputAudioMixerGroup = "sfx";
    source.clip = AudioClip::Load(kStoneSound);
    tutorial.stoneSFX = &sfx;
    // Found by name, so the object has to be created before this runs; otherwise the field stays
    // null.
    tutorial.catInputManager = engine.find("CatInputManager");
    return root;
}

// Takes over an existing "BGMController" and its AudioSource when there are any and creates what
// is lacking, so that a second music player is not added beside the first. The mixer group and
// playOnAwake are set in either case, but the clip is left alone.
AudioSource& musicSource(Engine& engine) {
    SceneObject* object = engine.find("BGMController");
    if (!object) object = &engine.createObject("BGMController");
    auto* source = object->getComponent<AudioSource>();
    if (!source) source = &object->addComponent<AudioSource>();
    source->outputAudioMixerGroup = "music";
    // The source must not start by itself, since the track is chosen elsewhere: the gates hold
    // both the home and the back story music.
    source->playOnAwake = false;
    return *source;
}

}  // namespace

void buildFirstSession(Engine& engine) {
    auto& gates = engine.createObject("GamePlayManager").addComponent<GamePlayManager>();
    AudioSource& music = musicSource(engine);
    gates.BGMController = &music.sceneObject();
    gates.homePageBGM = AudioClip::Load(kHomeMusic);
    gates.backstoryBGM = AudioClip::Load(kBackstoryMusic);
    // Fills in the home track only where there is no clip yet, so a source that was found with a
    // track keeps it.
    if (!music.clip) music.clip = gates.homePageBGM;
    gates.backstoryController = &buildBackstory(engine, gates);
    gates.catInputManager = engine.find("CatInputManager");
    // A tutorial already running (it outlives the scene) keeps its own; this one stays off.
    gates.tutorialManager = &buildTutorial(engine);
}

}  // namespace Vellum::Scenes
