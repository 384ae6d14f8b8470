#pragma once

#include "frame/parameters/Parameter.h"

#include <atomic>

namespace Kelo::Parameters
{
/** Gesture handling of a parameter the host never sees: a begin and an end only set and
    clear the parameter's own flag. Mixed in beside other parameter bases (the parameter
    interface is a shared virtual base). Message thread. */
class DefaultGesture : public virtual Parameter
{
public:
    bool isGestureActive() override { return gestureActive; }
    void beginChangeGesture() override { gestureActive = true; }
    void endChangeGesture() override { gestureActive = false; }

protected:
    bool gestureActive = false;
};

/** The same for the atomic boolean, whose owner may share it with the audio thread. */
class DefaultAtomic : public virtual Parameter
{
public:
    bool isGestureActive() override { return gestureActive.load(); }
    void beginChangeGesture() override { gestureActive.store (true); }
    void endChangeGesture() override { gestureActive.store (false); }

protected:
    std::atomic<bool> gestureActive { false };
};

} // namespace Kelo::Parameters
