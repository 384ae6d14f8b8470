#pragma once

#include "core/CallbackFunc.h"
#include "core/events/SharedTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Message thread only: the arm timer and the posted calls run there too.

namespace Kelo::GUI
{
/** The component that hosts popups and menus (the product editor). */
class PopupContainer
{
public:
    virtual ~PopupContainer() = default;
    /** The look of pop-up menus shown inside the container. */
    virtual juce::LookAndFeel& getPopupLookAndFeel() = 0;
};

/** The component itself when it is a PopupContainer, else its nearest such ancestor, as a
    component; null when there is none. */
juce::Component* findPopupContainer (juce::Component& component);

/** At most one owned child, shown filling the component. Takes no clicks itself, so an empty
    one never blocks the mouse. To change the child, replace comp and call compChanged. */
class OptionalComp : public juce::Component
{
public:
    OptionalComp();
    ~OptionalComp() override;

    void resized() override;
    /** Shows and adds the child (on top) when there is one, then lays out. */
    virtual void compChanged();

    /** Replaces the child (the old one is deleted) and calls compChanged. */
    void setComp (std::unique_ptr<juce::Component> newComp);

    std::unique_ptr<juce::Component> comp;
};

/** Catches clicks behind a popup. */
class DummyClickComp : public juce::Component
{
public:
    DummyClickComp();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;

    juce::Colour colour { juce::Colours::black.withAlpha ((juce::uint8) 0x80) };
    std::function<void()> onClick;
};

/** Shows its child as a popup in the popup container, over a click-catcher that closes it.
    The catcher arrives 33 ms after opening, so the press that opened the popup cannot land on
    it. At its first opening the popup moves into the container and stays there. */
class PopupComp : public OptionalComp
{
public:
    static constexpr int armDelayMs = 33;

    /** owner: laid out again when the popup opens and closes. */
    explicit PopupComp (juce::Component& owner);
    ~PopupComp() override;

    void resized() override;
    void compChanged() override;

    /** Closes the popup from code. */
    void close();
    bool isOpen() const { return comp != nullptr; }
    DummyClickComp* getCatcher() const { return catcher.get(); }

    std::function<bool()> canClose = [] { return true; };
    CallbackFunc onClose;
    juce::Component& owner;
    juce::Component::SafePointer<juce::Component> container;
    juce::Colour catcherColour { juce::Colours::black.withAlpha ((juce::uint8) 0x80) };

private:
    void addComp();

    std::unique_ptr<DummyClickComp> catcher;
    std::unique_ptr<Events::TimerCallback> armTimer;
};

/** Places one child (not owned) at a fixed fraction of its own area. */
class PadderComp : public juce::Component
{
public:
    explicit PadderComp (juce::Component& child);

    void resized() override;

    juce::Component& child;
    juce::Rectangle<float> area { 0.0f, 0.0f, 1.0f, 1.0f };
};

} // namespace Kelo::GUI
