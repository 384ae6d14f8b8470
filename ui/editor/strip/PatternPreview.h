#pragma once

#include "core/events/Broadcaster.h"
#include "core/events/SharedTimer.h"
#include "product/LivePatterns.h"
#include "frame/keyboard/KeyMap.h"
#include "ui/editor/pianoroll/NotesDisplay.h"
#include "ui/toolkit/menus/DropDownMenu.h"
#include "ui/toolkit/popups/PaddedComp.h"
#include "ui/toolkit/widgets/Widget.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// Message thread only. A selection reaches the audio thread only as a keyswitch note in the
// patterns' editor queue; the frame follows the engine's current-pattern index, never the click.

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
/** One pattern in miniature: its notes over a dark fill, outlined white while it is the
    current pattern and lighter while the mouse is over it. Takes every click itself (its
    children take none) and hands it to its mouse-down action. */
class PreviewBox : public Widget
{
public:
    using MouseAction = std::function<void (const juce::MouseEvent&)>;

    static constexpr float outlineThickness = 2.0f;

    PreviewBox (Kelo::Sequencer::Modifiers::StepPulseSequencer& sequencer, MouseAction mouseAction);
    ~PreviewBox() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    /** The hover poll (shared 10 ms timer): hovered while the first mouse source that is over
        any component is over this box or something inside it. */
    void timer();
    /** Sets the hover flag for that component under the mouse (null: none); repaints only
        when the flag changed. */
    void hoverOver (const juce::Component* underMouse);

    /** Sets the active flag; repaints only when it changed. */
    void setActive (bool isActive);

    /** The outline colour for these flags. */
    static juce::Colour getOutlineColour (bool isActive, bool isHovered);

    /** The component under the first desktop mouse source that is over one, or null. */
    static juce::Component* findComponentUnderMouse();

    bool hovered = false;
    bool active = false;
    NotesDisplay display;
    MouseAction action;
    Generic::SolidFill back { "PreviewBack" };

private:
    // Last: the poll stops before anything it touches goes.
    Events::Listener hoverPoll { Events::SharedTimer::get(), CallbackFunc ([this] { timer(); }), false };
};

/** The row of eight pattern boxes. A plain click selects a pattern by queueing its keyswitch
    note; with "c" held (no Shift, Ctrl or Alt) it copies the pattern into the clipboard, with
    "v" held it pastes the clipboard into it as one undo step "Paste"; the right button opens a
    menu with the same three actions. The state's key map tells whether c or v is held. */
class PatternPreview : public Widget
{
public:
    using Box = PaddedComp<PreviewBox>;

    PatternPreview (Audio::Plugins::OrvexArp::LivePatterns& patterns, Keyboard::Map& keys);
    ~PatternPreview() override;

    void resized() override;

    /** Moves the frame to the engine's current pattern (polled on the shared timer). */
    void activeListener();

    /** What a press on the box of pattern index does (see the class comment). */
    void boxMouseDown (int index, const juce::MouseEvent& e);

    void copyPattern (int index);
    void pastePattern (int index);
    void selectPattern (int index);

    /** The context menu of one box: "Copy" (C), "Paste" (V), "Select" (its keyswitch name). */
    juce::PopupMenu createMenu (int index);

    /** "C0", "D0", "E0", "F0", "G0", "A0", "B0", "C1" for boxes 0 to 7; empty for any other. */
    static juce::String getKeyswitchName (int index);

    bool isMenuShowing() const { return menuHolder.isShowing; }
    int getNumBoxes() const { return (int) boxes.size(); }
    PreviewBox& getBox (int index) const { return boxes[(size_t) index]->content; }
    Box& getWrapper (int index) const { return *boxes[(size_t) index]; }

    Audio::Plugins::OrvexArp::LivePatterns& patterns;
    Keyboard::Entry& copyKey;
    Keyboard::Entry& pasteKey;

private:
    bool isHeldAlone (const Keyboard::Entry& key, const juce::MouseEvent& e) const;

    std::vector<std::unique_ptr<Box>> boxes;
    std::unique_ptr<AtomicListener<int32_t>> activeWatcher;
    DropDownMenu::Holder menuHolder { *this };
};

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
