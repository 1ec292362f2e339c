#pragma once

// A clock for the animations of a test: while it lives, every animation of the main thread moves only
// when the test moves the clock, so a state in the middle of an animation is looked at, not raced.
#include <QAnimationDriver>

namespace testsupport {

class AnimationClock : public QAnimationDriver {
public:
    AnimationClock() { install(); }
    ~AnimationClock() override { uninstall(); }
    AnimationClock(const AnimationClock&) = delete;
    AnimationClock& operator=(const AnimationClock&) = delete;

    qint64 elapsed() const override { return now_; }

    using QAnimationDriver::advance;

    // Moves the clock on by ms: every running animation steps to that time.
    void advance(int ms)
    {
        now_ += ms;
        QAnimationDriver::advance();
    }

private:
    qint64 now_ = 0;
};

}  // namespace testsupport
