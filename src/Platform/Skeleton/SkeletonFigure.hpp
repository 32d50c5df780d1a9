#pragma once

#include "Platform/Skeleton/AnimationState.hpp"
#include "Platform/Skeleton/Skeleton.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vellum::Platform {

// What a skeleton component owns: its data, the skeleton and animation state built from
// it, and the skin it last put on. The world figure and the canvas figure both hold one.
//
// New data may be given from one of the old state's own callbacks: the old skeleton and
// state are kept aside and let go on a later advance, once none of their callbacks runs.
class SkeletonFigure {
public:
    // Whether replacing the data puts the initial skin on the new skeleton again.
    enum class SkinOnNewData { KeepApplied, ApplyAgain };

    SkeletonFigure() = default;
    explicit SkeletonFigure(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
    // A copy takes the same data only; its owner builds it.
    SkeletonFigure(const SkeletonFigure& other) : data_(other.data_) {}
    SkeletonFigure& operator=(const SkeletonFigure&) = delete;

    const std::shared_ptr<const SkeletonData>& data() const { return data_; }
    bool valid() const { return static_cast<bool>(skeleton_); }
    Skeleton* skeleton() const { return skeleton_.get(); }
    AnimationState* state() const { return state_.get(); }

    // Builds the skeleton and state from the data (once) and puts `initialSkin` on.
    void build(const std::string& initialSkin);
    // Puts `initialSkin` on the skeleton unless it is empty or already on.
    void applyInitialSkin(const std::string& initialSkin);
    // The component woke: a missing data gets an error line naming `component` and the
    // object; otherwise the figure is built and wears `initialSkin`.
    void awake(std::string_view component, const std::string& objectName, const std::string& initialSkin);
    // Rebuilds from other data (null empties it).
    void replaceData(std::shared_ptr<const SkeletonData> data, const std::string& initialSkin, SkinOnNewData skin);
    // The skin and the track-0 animation (with its looping) shown now, written into the
    // given fields where there are any, so that a copy starts as this one looks.
    void currentLook(std::string& skin, std::string& animation, bool& loop) const;
    // Advances the state by `seconds` and poses the skeleton (nothing while already advancing).
    void advance(float seconds);

private:
    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::string appliedSkin_;
    bool advancing_ = false;
    std::vector<std::unique_ptr<AnimationState>> retired_;
    std::vector<std::unique_ptr<Skeleton>> retiredSkeletons_;
};

}  // namespace Vellum::Platform
