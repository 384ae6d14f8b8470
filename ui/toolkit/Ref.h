#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kelo
{
/** A non-owning, copyable reference to a component, taken by the menu, dialog and file
    chooser operations. Those run their callbacks after the user has answered, when the
    component may be gone: the reference then reads null instead of dangling. Message thread. */
class Ref
{
public:
    Ref() = default;
    Ref (juce::Component& c) : component (&c) {} // NOLINT: implicit on purpose
    Ref (juce::Component* c) : component (c) {}  // NOLINT

    juce::Component* get() const noexcept { return component.getComponent(); }
    juce::Component* operator->() const noexcept { return get(); }
    explicit operator bool() const noexcept { return get() != nullptr; }

private:
    juce::Component::SafePointer<juce::Component> component;
};

} // namespace Kelo
