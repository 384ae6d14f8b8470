/*
 * Recognises a long touch press. The static mouse forwards route each event to the manager of the
 * nearest Container, or else to the singleton. A press with exactly one touch source down starts a
 * 16 ms poll timer, and the poll fires the stored callback once half a second has passed with
 * still one source down. A drag of six pixels, lifting every finger, or a second finger stops it
 * instead. Events that are not touches are ignored.
 */
#include "ui/toolkit/gestures/LongPress.h"

#include "core/Singleton.h"

namespace Kelo::GUI::LongPress
{
Manager& Manager::find (const juce::Component* component)
{
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (auto* container = dynamic_cast<const Container*> (c))
            return const_cast<Container*> (container)->getLongPressManager();

    return *Singleton::get<Manager>();
}

void Manager::mouseDown (const juce::MouseEvent& e, const CallbackFunc& onLongPress)
{
    find (e.eventComponent).handleMouseDown (e, onLongPress);
}

void Manager::mouseDrag (const juce::MouseEvent& e)
{
    find (e.eventComponent).handleMouseDrag (e);
}

void Manager::mouseUp (const juce::MouseEvent& e)
{
    find (e.eventComponent).handleMouseUp (e);
}

void Manager::stop()
{
    if (timer != nullptr)
        timer->stopTimer();
}

void Manager::handleMouseDown (const juce::MouseEvent& e, const CallbackFunc& onLongPress)
{
    if (! input.isTouch (e))
        return;

    if (input.numPressedSources() != 1)
    {
        stop();
        return;
    }

    callback = onLongPress;
    timer = std::make_unique<Events::TimerCallback> (CallbackFunc ([this] { poll(); }));
    timer->startTimer (pollIntervalMs);
    pressTime = input.nowMs();
}

void Manager::poll()
{
    if (input.numPressedSources() != 1)
    {
        stop();
        return;
    }

    // Pressed at 1000 ms, a poll at 1496 measures 0.496 s and keeps waiting, while the poll at
    // 1512 fires.
    if ((double) (input.nowMs() - pressTime) * 0.001 >= holdSeconds)
    {
        stop();
        // A copy: the callback may start another press, which replaces the member.
        auto cb = callback;
        cb();
    }
}

void Manager::handleMouseDrag (const juce::MouseEvent& e)
{
    if (! input.isTouch (e))
        return;

    if (e.getDistanceFromDragStart() >= cancelDistance)
        stop();
}

void Manager::handleMouseUp (const juce::MouseEvent& e)
{
    if (! input.isTouch (e))
        return;

    if (input.numPressedSources() == 0)
        stop();
}

} // namespace Kelo::GUI::LongPress
