#pragma once

// A small figure in the skeleton data format: a body, a head that nods and an
// accessory only the "yes" skin dresses.
inline constexpr const char* kTestSkeleton = R"json({
  "skeleton": { "name": "測試貓", "version": 1, "width": 200, "height": 300, "pixelsPerUnit": 100 },
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "y": 50 },
    { "name": "head", "parent": "body", "y": 100, "rotation": 0 },
    { "name": "accessory", "parent": "head", "x": 20 }
  ],
  "slots": [
    { "name": "body", "bone": "body", "attachment": "body" },
    { "name": "eyes", "bone": "head", "attachment": "eyes_open" },
    { "name": "accessory", "bone": "accessory", "attachment": "hat" },
    { "name": "zzz", "bone": "head", "attachment": null }
  ],
  "skins": {
    "no": {
      "body": { "body": { "image": "parts/body.png", "width": 200, "height": 100 } },
      "eyes": { "eyes_open": { "image": "parts/eyes_open.png", "width": 60, "height": 20, "y": 10 },
                "eyes_closed": { "image": "parts/eyes_closed.png", "width": 60, "height": 10, "y": 10 } },
      "zzz": { "zzz": { "image": "parts/zzz.png", "width": 30, "height": 30, "x": 50, "y": 60 } }
    },
    "yes": {
      "body": { "body": { "image": "parts/body.png", "width": 200, "height": 100 } },
      "eyes": { "eyes_open": { "image": "parts/eyes_open.png", "width": 60, "height": 20, "y": 10 },
                "eyes_closed": { "image": "parts/eyes_closed.png", "width": 60, "height": 10, "y": 10 } },
      "accessory": { "hat": { "image": "parts/hat.png", "width": 40, "height": 40, "y": 40 } },
      "zzz": { "zzz": { "image": "parts/zzz.png", "width": 30, "height": 30, "x": 50, "y": 60 } }
    }
  },
  "animations": {
    "idle": {
      "duration": 1.0,
      "bones": { "head": { "rotate": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 90 }, { "time": 1.0, "value": 0 } ],
                           "translate": [ { "time": 0.25, "x": 10, "y": 0 } ] } },
      "slots": { "eyes": { "attachment": [ { "time": 0.8, "name": "eyes_closed" }, { "time": 0.9, "name": "eyes_open" } ] } },
      "events": [ { "time": 0.5, "name": "blink" } ]
    },
    "sleep": {
      "duration": 2.0,
      "bones": { "body": { "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 1, "x": 2, "y": 0.5 } ] } },
      "slots": { "eyes": { "attachment": [ { "time": 0, "name": "eyes_closed" } ] },
                 "zzz": { "attachment": [ { "time": 0, "name": "zzz" } ] } }
    },
    "tickle": { "duration": 0.5 }
  }
})json";
