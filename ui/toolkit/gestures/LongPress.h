#pragma once

#include "core/CallbackFunc.h"
#include "core/events/SharedTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>

// Message thread only: mouse callbacks and the 16 ms poll run there.

namespace Kelo::GUI::LongPress
{
/** Detects a single finger held still on a control for half a second. Touch input only. */
class Manager
{
public:
    static constexpr int pollIntervalMs = 16;
    static constexpr double holdSeconds = 0.5;
    /** Moving this far (rounded to whole pixels) from the press cancels. */
    static constexpr int cancelDistance = 6;

    Manager() = default;
    Manager (const Manager&) = delete;
    Manager& operator= (const Manager&) = delete;

    /** The control forwards its own mouse callbacks; each finds the manager of the nearest
        Container ancestor of the event's component, else the process-wide one. */
    static void mouseDown (const juce::MouseEvent& e, const CallbackFunc& onLongPress);
    static void mouseDrag (const juce::MouseEvent& e);
    static void mouseUp (const juce::MouseEvent& e);

    static Manager& find (const juce::Component* component);

    void handleMouseDown (const juce::MouseEvent& e, const CallbackFunc& onLongPress);
    void handleMouseDrag (const juce::MouseEvent& e);
    void handleMouseUp (const juce::MouseEvent& e);

    bool isPending() const { return timer != nullptr && timer->isTimerRunning(); }

    /** How the manager reads the input devices and the clock; replaceable for tests. */
    struct Input
    {
        std::function<bool (const juce::MouseEvent&)> isTouch = [] (const juce::MouseEvent& e) {
            return e.source.isTouch();
        };
        std::function<int()> numPressedSources = [] { return juce::Desktop::getInstance().getNumDraggingMouseSources(); };
        std::function<int64_t()> nowMs = [] { return (int64_t) juce::Time::currentTimeMillis(); };
    };

    Input input;
    int64_t pressTime = 0;
    std::unique_ptr<Events::TimerCallback> timer;
    CallbackFunc callback;

private:
    void poll();
    void stop();
};

/** An ancestor that supplies a manager of its own. */
class Container
{
public:
    virtual ~Container() = default;
    virtual Manager& getLongPressManager() = 0;
};

} // namespace Kelo::GUI::LongPress
