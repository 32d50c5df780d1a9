/*
 * Plays, queues and blends in time the animations of numbered tracks, and reports their progress
 * through callbacks. A change to a track first alters the entries and appends to pending_; drain()
 * then raises those events in order, so handlers see the finished state. Update() moves the
 * entries forward and may hand a track over to its queued successor, while Apply() writes the
 * result into a skeleton. A handler that calls back into the state only appends more events, which
 * the drain already running picks up.
 */
#include "Platform/Skeleton/AnimationState.hpp"

#include "Platform/Log.hpp"
#include "Platform/Skeleton/Skeleton.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Vellum::Platform {

namespace {
// More wraps than this in one update are not reported one by one.
constexpr int kMaxWrapsPerUpdate = 100;
}  // namespace

// A negative track time, possible through SetTrackTime, wraps back into the play: with a duration
// of 1, a track time of 2.5 gives 0.5 and -0.25 gives 0.75.
float TrackEntry::AnimationTime() const {
    float duration = animation_->duration;
    if (loop_) {
        float t = std::fmod(trackTime_, duration);
        return t < 0 ? t + duration : t;
    }
    return std::min(trackTime_, duration);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

// The entry holds a plain pointer to the animation, so the animation must outlive it. Starting,
// delay and queue position are left to the caller.
std::shared_ptr<TrackEntry> AnimationState::makeEntry(int track, const AnimationData& animation, bool loop) {
    auto entry = std::make_shared<TrackEntry>();
    entry->animation_ = &animation;
    entry->track_ = track;
    entry->loop_ = loop;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view animationName, bool loop) {
    if (track < 0) {
        Log::error("Animation track " + std::to_string(track) + " is not a track");
        return nullptr;
    }
    const AnimationData* animation = data_->findAnimation(animationName);
    if (!animation) {
        Log::error("Animation not found: \"" + std::string(animationName) + "\" in skeleton \"" + data_->name + "\"");
        return nullptr;
    }
    auto entry = makeEntry(track, *animation, loop);
    // Replacing first puts the old entry's Interrupt, End and Dispose ahead of the new entry's
    // Start in pending_.
    replace(track, entry);
    entry->started_ = true;
    resetSlots_ = true;
    pending_.push_back({Kind::Start, entry});
    drain();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view animationName, bool loop,
                                                         float delay) {
    if (track < 0) {
        Log::error("Animation track " + std::to_string(track) + " is not a track");
        return nullptr;
    }
    const AnimationData* animation = data_->findAnimation(animationName);
    if (!animation) {
        Log::error("Animation not found: \"" + std::string(animationName) + "\" in skeleton \"" + data_->name + "\"");
        return nullptr;
    }
    auto current = GetCurrent(track);
    if (!current) {
        // With nothing to wait for, the entry starts at once. With a positive delay it occupies
        // the track unstarted: GetCurrent returns it, but Apply skips it until advance() has used
        // up the delay.
        if (delay <= 0) return SetAnimation(track, animationName, loop);
        auto entry = makeEntry(track, *animation, loop);
        entry->delay_ = delay;
        replace(track, entry);
        drain();
        return entry;
    }
    auto entry = makeEntry(track, *animation, loop);
    auto last = current;
    while (last->next_) last = last->next_;
    // Measured on the track time of the entry before it, not from now. If that one lasts 2
    // seconds, a delay of -0.5 gives 1.5, and a delay of -3 is held at 0.
    entry->queuedAt_ = delay <= 0 ? std::max(0.0f, last->animation_->duration + delay) : delay;
    last->next_ = entry;
    return entry;
}

// Queued entries never started, so they get Dispose without Interrupt or End. The events share
// ownership, which keeps the entries alive until their handlers have run.
void AnimationState::disposeQueue(const std::shared_ptr<TrackEntry>& from) {
    for (auto e = from; e; e = e->next_) {
        if (e->disposed_) continue;
        e->disposed_ = true;
        pending_.push_back({Kind::Dispose, e});
    }
}

void AnimationState::replace(int track, std::shared_ptr<TrackEntry> entry) {
    auto index = static_cast<std::size_t>(track);
    if (tracks_.size() <= index) tracks_.resize(index + 1);
    auto old = tracks_[index];
    tracks_[index] = entry;
    if (!old) return;
    auto queued = old->next_;
    old->next_ = nullptr;
    // When advance() moves on to the queued entry, that entry is the replacement and must survive
    // with its own queue. For a new entry from SetAnimation, the whole old queue is dropped.
    if (queued != entry) disposeQueue(queued);
    if (old->started_) pending_.push_back({Kind::Interrupt, old});
    pending_.push_back({Kind::End, old});
    old->disposed_ = true;
    pending_.push_back({Kind::Dispose, old});
}

// Raises End and Dispose but no Interrupt, since no other entry takes over. A track that is out of
// range or empty is left alone.
void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
    auto old = tracks_[static_cast<std::size_t>(track)];
    if (!old) return;
    tracks_[static_cast<std::size_t>(track)] = nullptr;
    disposeQueue(old->next_);
    old->next_ = nullptr;
    pending_.push_back({Kind::End, old});
    old->disposed_ = true;
    pending_.push_back({Kind::Dispose, old});
    drain();
}

void AnimationState::ClearTracks() {
    // The size is read again on each pass because handlers run inside ClearTrack and may add
    // tracks.
    for (std::size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(track)];
}

std::string AnimationState::currentName(int track) const {
    auto entry = GetCurrent(track);
    return entry ? entry->animationName() : std::string();
}

// Moves one entry forward and records what it passed; no handler runs until Update() drains. The
// entry's own time scale applies to its delay as well as to its playing time.
void AnimationState::advance(std::shared_ptr<TrackEntry> entry, float delta) {
    float d = delta * entry->timeScale_;
    if (!entry->started_) {
        entry->delay_ -= d;
        if (entry->delay_ > 0) return;
        // Time left over from the delay is played at once: a delay of 0.3 with a step of 0.5
        // starts the entry 0.2 seconds in.
        d = -entry->delay_;
        entry->delay_ = 0;
        entry->started_ = true;
        resetSlots_ = true;
        pending_.push_back({Kind::Start, entry});
    }
    const float duration = entry->animation_->duration;
    const float before = entry->trackTime_;
    const float after = before + d;
    entry->trackTime_ = after;
    const auto& keys = entry->animation_->events;

    // Events with a time in [from, to) of one play (to inclusive at the play's end).
    auto fire = [&](float from, float to, bool includeEnd) {
        for (const auto& key : keys) {
            // Leaving out the upper end keeps a key from firing twice, as the next update begins
            // exactly there. At the end of a play it is included, because no later range would
            // reach that key.
            if (key.time >= from && (key.time < to || (includeEnd && key.time <= to))) {
                pending_.push_back({Kind::Event, entry, &key.event});
            }
        }
    };

    if (entry->loop_) {
        // With a duration of 2, going from 1.8 to 4.3 counts 0 wraps before and 2 after. That
        // fires 1.8 to 2, Complete, 0 to 2, Complete, then 0 up to 0.3.
        auto wrapsBefore = static_cast<long long>(std::floor(before / duration));
        auto wrapsAfter = static_cast<long long>(std::floor(after / duration));
        float from = before - static_cast<float>(wrapsBefore) * duration;
        if (wrapsAfter == wrapsBefore) {
            fire(from, after - static_cast<float>(wrapsAfter) * duration, false);
        } else {
            // The cap limits only the reported loops; trackTime_ has already taken the full step.
            long long wraps = std::min<long long>(wrapsAfter - wrapsBefore, kMaxWrapsPerUpdate);
            fire(from, duration, true);
            for (long long i = 0; i < wraps; ++i) {
                pending_.push_back({Kind::Complete, entry});
                if (i + 1 < wraps) fire(0, duration, true);
            }
            fire(0, after - static_cast<float>(wrapsAfter) * duration, false);
        }
    } else if (before < duration) {
        bool reached = after >= duration;
        fire(before, std::min(after, duration), reached);
        if (reached) pending_.push_back({Kind::Complete, entry});
    }

    if (auto next = entry->next_; next && after >= next->queuedAt_) {
        float leftover = after - next->queuedAt_;
        replace(entry->track_, next);
        next->started_ = true;
        resetSlots_ = true;
        pending_.push_back({Kind::Start, next});
        // The leftover is in the old entry's scaled time, so its scale is divided out before the
        // next entry applies its own: 0.4 at scale 2 becomes 0.2. The recursion lets one long
        // update pass through several queued entries.
        advance(next, entry->timeScale_ > 0 ? leftover / entry->timeScale_ : 0.0f);
    }
}

void AnimationState::Update(float deltaSeconds) {
    float d = deltaSeconds * timeScale_;
    if (d < 0) d = 0;
    // Iterates over a copy because advance() can replace elements of tracks_.
    auto tracks = tracks_;
    for (auto& entry : tracks) {
        if (entry && !entry->disposed_) advance(entry, d);
    }
    drain();
}

void AnimationState::Apply(Skeleton& skeleton) {
    skeleton.SetBonesToSetupPose();
    // Bones are reset on every call, but slots only after an animation has started. An attachment
    // set by hand therefore stays until then, unless a timeline switches that slot.
    if (resetSlots_) {
        skeleton.SetSlotsToSetupPose();
        resetSlots_ = false;
    }
    for (const auto& entry : tracks_) {
        if (!entry || !entry->started_) continue;
        applyAnimation(*entry->animation_, skeleton, entry->AnimationTime());
    }
}

// The flag stops nested calls from raising events out of order; they return and leave their events
// to the outer loop.
void AnimationState::drain() {
    if (draining_) return;
    draining_ = true;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        // Copied because a handler may grow pending_ and move its elements; the copy also keeps
        // the entry alive. The loop goes by index for the same reason.
        Pending p = pending_[i];
        TrackEntry& e = *p.entry;
        try {
            switch (p.kind) {
                // The state's handlers and the entry's share one try block, so an exception from
                // the former skips the latter for this event. The following events are still
                // raised.
                case Kind::Start: Start(e); e.Start(e); break;
                case Kind::Interrupt: Interrupt(e); e.Interrupt(e); break;
                case Kind::End: End(e); e.End(e); break;
                case Kind::Dispose: Dispose(e); e.Dispose(e); break;
                case Kind::Complete: Complete(e); e.Complete(e); break;
                case Kind::Event: Event(e, *p.event); e.Event(e, *p.event); break;
            }
        } catch (const std::exception& ex) {
            Log::error(std::string("Error in an animation callback: ") + ex.what());
        } catch (...) {
            Log::error("Unknown error in an animation callback");
        }
    }
    pending_.clear();
    draining_ = false;
}

}  // namespace Vellum::Platform
