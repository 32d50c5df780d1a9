#pragma once

#include "Platform/Math.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vellum::Platform {

// The states, parameters and transitions an Animator plays: timed states, each
// optionally moving its object (offsets of position, a scale factor, a rotation,
// keyed over the state's normalised time 0..1) and raising named events;
// boolean and trigger parameters; transitions with conditions and an optional
// exit time. JSON form:
//   { "parameters": { "point": false, "doing": "trigger" },
//     "entry": "Idle",
//     "states": { "Idle": { "length": 1, "loop": true },
//                 "point": { "length": 1.2, "loop": true,
//                            "position": [ { "time": 0, "x": 0, "y": 0 }, { "time": 0.5, "x": 0, "y": -30 } ],
//                            "scale": [ { "time": 0, "x": 1, "y": 1 } ], "rotation": [ { "time": 0, "value": 0 } ],
//                            "events": [ { "time": 0.5, "name": "HouseUpSFX" } ],
//                            "next": "Idle" } },
//     "transitions": [ { "from": "Idle", "to": "point", "conditions": [ { "parameter": "point", "value": true } ] },
//                      { "from": "Any", "to": "Idle", "conditions": [ { "parameter": "doing" } ], "exitTime": 1 } ] }
// "next" moves a state on by itself when it has played once (non-looping states);
// "exitTime" holds a transition until the state's normalised time reaches it.
struct AnimatorKey {
    float time = 0;  // normalised 0..1
    float x = 0;
    float y = 0;
};

struct AnimatorStateData {
    std::string name;
    float length = 1;  // seconds of one play
    bool loop = false;
    float speed = 1;
    std::vector<AnimatorKey> position, scale, rotation;
    struct Event {
        float time = 0;  // normalised
        std::string name;
    };
    std::vector<Event> events;
    std::string next;
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;  // for booleans; triggers just need to be set
};

struct AnimatorTransition {
    std::string from;  // "Any" for every state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1;  // < 0: none
};

struct AnimatorParameter {
    std::string name;
    bool isTrigger = false;
    bool defaultValue = false;
};

class AnimatorController {
public:
    static std::shared_ptr<AnimatorController> fromJson(std::string_view json, std::string_view label, std::string& error);
    // Loads by asset path; null with an error in the log when missing or damaged.
    static std::shared_ptr<AnimatorController> load(std::string_view assetPath);

    std::string name;
    std::string entry;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> transitions;

    const AnimatorStateData* findState(std::string_view stateName) const;
    const AnimatorParameter* findParameter(std::string_view parameterName) const;
};

}  // namespace Vellum::Platform
