#pragma once

#include "kit/ui/anim/Animation.h"

namespace kit::test {

// Sets the animation duration factor for the life of the object (the test main sets 0, so
// animations and page transitions finish at once; tests of animations set 1 and step time with
// ManualTime).
//
//   kit::test::ManualTime time;
//   kit::test::AnimationFactor animated(1.0);
class AnimationFactor {
public:
    explicit AnimationFactor(double factor) : previous_(Animation::durationFactor())
    {
        Animation::setDurationFactor(factor);
    }
    ~AnimationFactor() { Animation::setDurationFactor(previous_); }
    AnimationFactor(const AnimationFactor &) = delete;
    AnimationFactor &operator=(const AnimationFactor &) = delete;

private:
    double previous_;
};

} // namespace kit::test
