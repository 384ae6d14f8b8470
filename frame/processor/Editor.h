#pragma once

#include "core/CallbackFunc.h"
#include "core/events/SharedTimer.h"
#include "frame/processor/Base.h"
#include "frame/processor/ProcessorBase.h"
#include "frame/state/StateBase.h"
#include "frame/undo/Undo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Everything here runs on the message thread: hosts create, resize and delete editors there,
// and the screen listener polls on the shared 10 ms timer.

namespace Kelo::Audio::Plugin
{
/** The resize corner's look when the product draws its own corner picture: the corner still
    works, it just draws nothing. */
class CornerLnF : public juce::LookAndFeel_V4
{
public:
    void drawCornerResizer (juce::Graphics&, int, int, bool, bool) override {}
};

/** Shows a processor editor it owns and takes that editor's size. */
class ContentView : public juce::Component, public juce::ComponentListener
{
public:
    ContentView (juce::AudioProcessor& processor, std::unique_ptr<juce::AudioProcessorEditor> content);
    /** Tells the processor that its editor goes before deleting it, so the processor never
        keeps a dangling active editor. */
    ~ContentView() override;

    void resized() override;
    void componentMovedOrResized (juce::Component& c, bool moved, bool resized) override;

    juce::AudioProcessor& processor;
    std::unique_ptr<juce::AudioProcessorEditor> content;
};

/** A desktop window around a processor editor. */
class Window : public juce::DocumentWindow
{
public:
    Window (const juce::String& title, juce::AudioProcessor& processor,
            std::unique_ptr<juce::AudioProcessorEditor> content);
    ~Window() override;

    /** Posts onClose: the handler may delete the window. */
    void closeButtonPressed() override;

    CallbackFunc onClose;
    ContentView view;
};

/** The developer window with JUCE's generic parameter editor. */
class GenericWindow : public Window
{
public:
    using Window::Window;
};

/** Holds the developer window while the editor lives; empty outside developer setups. */
struct GenericDebugWindow
{
    /** Opens a window titled with the processor's name over JUCE's generic editor of it,
        its parameter groups closed. */
    void open (juce::AudioProcessor& processor);

    std::unique_ptr<GenericWindow> window;
};

/** The first tree view below component (depth first, in child order), or null. */
juce::TreeView* findTreeView (juce::Component& component);

/** The editor the host embeds: sized from the state's screen and keeping it in step in both
    directions, constrained to the screen's rules (fixed aspect ratio, minimum half the default
    size), and the undo holder of everything inside it. Without a state it manages no size and
    its undo does nothing. */
class Editor : public juce::AudioProcessorEditor, public Undo::Holder, public juce::ComponentListener
{
public:
    explicit Editor (ProcessorBase& processor);
    ~Editor() override;

    void paint (juce::Graphics& g) override;
    Undo::Interface& getUndoInterface() override { return *undo; }

    void componentMovedOrResized (juce::Component& c, bool wasMoved, bool wasResized) override;
    void componentVisibilityChanged (juce::Component& c) override;

    /** The screen's size (its default when unset, which is then stored) applied to the editor,
        its position kept. */
    void applyScreenSize();

    juce::ComponentBoundsConstrainer constrainer;
    ProcessorBase& processor;
    StateBase* state;

protected:
    /** The product editor covers the whole area. */
    void placeContent (juce::Component& content);

private:
    std::unique_ptr<Events::ValueListenerDetails::Base> screenListener;
    std::unique_ptr<Undo::Interface> undo;
    std::unique_ptr<CornerLnF> cornerLookAndFeel;
    GenericDebugWindow debugWindow;
};

/** The editor frame around the product editor, which is built on the processor's state. As
    a member it goes before the frame's own parts (undo, look, screen listener) it relies on. */
template <typename ProcessorType, typename EditorType>
class StateEditor : public Editor
{
public:
    explicit StateEditor (ProcessorType& p) : Editor (p), editor (p.getTypedState())
    {
        addAndMakeVisible (editor);
        placeContent (editor);
    }

    void resized() override
    {
        if (editor.getParentComponent() != nullptr)
            placeContent (editor);
    }

    EditorType editor;
};

} // namespace Kelo::Audio::Plugin
