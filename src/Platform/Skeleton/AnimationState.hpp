#pragma once

#include "Platform/Skeleton/Signal.hpp"
#include "Platform/Skeleton/SkeletonData.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vellum::Platform {

class Skeleton;
class AnimationState;

// One animation playing (or queued) on a track.
class TrackEntry {
public:
    const AnimationData& Animation() const { return *animation_; }
    const std::string& animationName() const { return animation_->name; }
    int TrackIndex() const { return track_; }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }
    // Seconds played since the entry started (past its delay), growing past the duration.
    float TrackTime() const { return trackTime_; }
    void SetTrackTime(float t) { trackTime_ = t; }
    float Delay() const { return delay_; }
    // The time in the animation now: wrapped for a loop, held at the end otherwise.
    float AnimationTime() const;
    bool IsComplete() const { return trackTime_ >= animation_->duration; }
    bool disposed() const { return disposed_; }

    // This entry's own callbacks (raised after the state's).
    Signal<TrackEntry&> Start, Interrupt, End, Dispose, Complete;
    Signal<TrackEntry&, const EventData&> Event;

private:
    friend class AnimationState;
    const AnimationData* animation_ = nullptr;
    int track_ = 0;
    bool loop_ = false;
    float timeScale_ = 1;
    float trackTime_ = 0;
    float delay_ = 0;      // seconds before a first entry on an empty track starts
    float queuedAt_ = 0;   // the previous entry's track time at which this queued entry starts
    bool started_ = false;
    bool disposed_ = false;
    std::shared_ptr<TrackEntry> next_;
};

// Plays animations on numbered tracks over a skeleton; higher tracks pose over
// lower ones. Callbacks: start, interrupt (replaced by another entry), end,
// dispose, complete (a looping entry completes at the end of every loop, a
// single play once when it reaches its end) and the animation's named events.
// Callbacks may set new animations; they run after the state changed.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Replaces whatever plays on the track. An unknown name logs an error and returns null.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view animationName, bool loop);
    // Queues an animation after the last one queued on the track; with `delay` <= 0 it
    // starts when the previous one has played once (plus `delay`), otherwise `delay`
    // seconds after the previous one started. On an empty track it starts after `delay`.
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view animationName, bool loop, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    // The entry playing on the track, or null.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    // The name of the animation on the track, "" when none.
    std::string currentName(int track) const;

    void Update(float deltaSeconds);
    // Poses the skeleton: bones from their setup pose, then every track in order.
    void Apply(Skeleton& skeleton);

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // True while callbacks of this state are running.
    bool busy() const { return draining_; }

    Signal<TrackEntry&> Start, Interrupt, End, Dispose, Complete;
    Signal<TrackEntry&, const EventData&> Event;

private:
    enum class Kind { Start, Interrupt, End, Dispose, Complete, Event };
    struct Pending {
        Kind kind;
        std::shared_ptr<TrackEntry> entry;
        const EventData* event = nullptr;
    };

    std::shared_ptr<TrackEntry> makeEntry(int track, const AnimationData& animation, bool loop);
    void replace(int track, std::shared_ptr<TrackEntry> entry);
    void disposeQueue(const std::shared_ptr<TrackEntry>& from);
    void advance(std::shared_ptr<TrackEntry> entry, float delta);
    void drain();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::vector<Pending> pending_;
    bool draining_ = false;
    bool resetSlots_ = false;
    float timeScale_ = 1;
};

}  // namespace Vellum::Platform
