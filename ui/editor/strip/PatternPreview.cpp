/*
 * Shows one clickable preview box per live pattern, in a row of equal widths. A press on a box
 * goes through boxMouseDown: the right button opens a copy/paste/select menu; a press while the
 * copy or paste key is held alone copies or pastes that pattern; any other press triggers it. The
 * box of the current live slot is outlined white, and an atomic listener on that slot updates the
 * outlines when the slot changes. Each box's timer checks the mouse to show a hover outline.
 */
#include "ui/editor/strip/PatternPreview.h"

#include "engine/arp/Keyswitches.h"

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
// The display gets the sequencer and a null second argument. The action is moved in and may be
// empty.
PreviewBox::PreviewBox (Kelo::Sequencer::Modifiers::StepPulseSequencer& sequencer, MouseAction mouseAction)
    : display (sequencer, nullptr), action (std::move (mouseAction))
{
    // The box alone answers the mouse: JUCE would hand a press to any child that takes clicks.
    setInterceptsMouseClicks (true, false);
    back.setInterceptsMouseClicks (false, false);
    display.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (back);
    addAndMakeVisible (display);
}

PreviewBox::~PreviewBox() = default;

void PreviewBox::mouseDown (const juce::MouseEvent& e)
{
    // An empty action makes the press do nothing.
    if (action)
        action (e);
}

void PreviewBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (20, 10, 20));
}

void PreviewBox::paintOverChildren (juce::Graphics& g)
{
    // The outline is drawn after the children so it stays on top of the display.
    g.setColour (getOutlineColour (active, hovered));
    g.drawRect (getLocalBounds().toFloat(), outlineThickness);
}

void PreviewBox::resized()
{
    fillArea (back, getLocalBounds().toFloat());
    placeChild (display, "PreviewDisplay");
}

// Active wins over hover: an active box stays white under the mouse. Otherwise hovering brightens
// the outline from (100, 50, 100) to (200, 100, 200).
juce::Colour PreviewBox::getOutlineColour (bool isActive, bool isHovered)
{
    if (isActive)
        return juce::Colours::white;

    return isHovered ? juce::Colour (200, 100, 200) : juce::Colour (100, 50, 100);
}

juce::Component* PreviewBox::findComponentUnderMouse()
{
    // Returns the component of the first mouse source that has one, so with several sources the
    // hover follows whichever comes first in the desktop's list.
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
        if (auto* under = source.getComponentUnderMouse())
            return under;

    return nullptr;
}

void PreviewBox::timer()
{
    hoverOver (findComponentUnderMouse());
}

void PreviewBox::hoverOver (const juce::Component* underMouse)
{
    // The box counts as hovered when the mouse is over it or any of its children. It repaints only
    // when that changes.
    const bool now = underMouse != nullptr && (underMouse == this || isParentOf (underMouse));
    if (now == hovered)
        return;

    hovered = now;
    repaint();
}

void PreviewBox::setActive (bool isActive)
{
    // Repaints only when the state actually changes.
    if (isActive == active)
        return;

    active = isActive;
    repaint();
}

//==============================================================================
PatternPreview::PatternPreview (Audio::Plugins::OrvexArp::LivePatterns& p, Keyboard::Map& keys)
    : patterns (p), copyKey (keys.getEntry (juce::KeyPress ('c'))), pasteKey (keys.getEntry (juce::KeyPress ('v')))
{
    // One box per pattern. Each lambda captures its own index, so the press knows which pattern it
    // hit.
    for (size_t i = 0; i < patterns.patterns.size(); ++i)
    {
        const int index = (int) i;
        auto box = std::make_unique<Box> (patterns[i].sequencer,
                                          [this, index] (const juce::MouseEvent& e) { boxMouseDown (index, e); });
        box->padder.area = { 0.1f, 0.1f, 0.8f, 0.8f };
        addAndMakeVisible (*box);
        boxes.push_back (std::move (box));
    }

    // The starting outline is set straight from the live slot. A slot outside 0 to count minus 1
    // leaves every box inactive.
    const int current = patterns.getLiveSlots().current.load();
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->content.active = (int) i == current;

    // Created after the boxes, because its callback walks them.
    activeWatcher = std::make_unique<AtomicListener<int32_t>> (patterns.getLiveSlots().current,
                                                               CallbackFunc ([this] { activeListener(); }), false);
}

PatternPreview::~PatternPreview()
{
    // An open menu would run its choice on a strip that is gone.
    if (menuHolder.isShowing)
    {
        juce::PopupMenu::dismissAllActiveMenus();
        menuHolder.isShowing = false;
    }

    // The watcher is dropped before the boxes, so no callback reaches a box being destroyed.
    activeWatcher.reset();
    boxes.clear();
}

void PatternPreview::resized()
{
    // With no boxes there is nothing to lay out, and the share below would divide by zero.
    if (boxes.empty())
        return;

    juce::FlexBox row;
    row.flexDirection = juce::FlexBox::Direction::row;
    row.alignItems = juce::FlexBox::AlignItems::stretch;

    // Every box gets an equal flex share: with 4 boxes each gets 0.25, so they split the width
    // evenly.
    const float share = 1.0f / (float) boxes.size();
    for (auto& box : boxes)
        row.items.add (juce::FlexItem (*box).withFlex (share));

    row.performLayout (getLocalBounds().toFloat());
    applyFlexBoxBounds (row);
}

void PatternPreview::activeListener()
{
    const int current = patterns.getLiveSlots().current.load();
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->content.setActive ((int) i == current);
}

bool PatternPreview::isHeldAlone (const Keyboard::Entry& key, const juce::MouseEvent& e) const
{
    // Held alone means the key is down with no Shift, Ctrl or Alt modifier.
    return key.isDown && ! e.mods.isShiftDown() && ! e.mods.isCtrlDown() && ! e.mods.isAltDown();
}

void PatternPreview::boxMouseDown (int index, const juce::MouseEvent& e)
{
    // The right button wins over held keys. Copy is checked before paste, so a press with both
    // keys down copies.
    if (e.mods.isRightButtonDown())
        menuHolder.show (createMenu (index), {});
    else if (isHeldAlone (copyKey, e))
        copyPattern (index);
    else if (isHeldAlone (pasteKey, e))
        pastePattern (index);
    else
        selectPattern (index);
}

void PatternPreview::copyPattern (int index)
{
    // Indexes outside the pattern list do nothing.
    if (index < 0 || index >= (int) patterns.patterns.size())
        return;

    Audio::Plugins::OrvexArp::Pattern::getClipboard().copyFrom (patterns[(size_t) index]);
}

void PatternPreview::pastePattern (int index)
{
    if (index < 0 || index >= (int) patterns.patterns.size())
        return;

    // The paste gets this strip and a callback that requests an update of it.
    patterns[(size_t) index].pasteFromClipboard (*this, CallbackFunc ([this] { requestUpdate (*this); }));

    // Boxes and patterns are bounds-checked separately, so a box is repainted only if one exists
    // at that index.
    if (index < (int) boxes.size())
        getBox (index).repaint();
}

void PatternPreview::selectPattern (int index)
{
    patterns.triggerPattern (index);
}

juce::PopupMenu PatternPreview::createMenu (int index)
{
    // The menu closes after the user chose: the strip may be gone by then.
    auto run = [safe = juce::Component::SafePointer<PatternPreview> (this), index] (void (PatternPreview::*action) (int)) {
        return [safe, index, action] {
            if (safe != nullptr)
                ((*safe).*action) (index);
        };
    };

    juce::PopupMenu menu;
    addMenuItem (menu, "Copy", run (&PatternPreview::copyPattern), "C");
    addMenuItem (menu, "Paste", run (&PatternPreview::pastePattern), "V");
    // Select shows the pattern's keyswitch note name as its shortcut text. An index past the
    // keyswitch list gives an empty text.
    addMenuItem (menu, "Select", run (&PatternPreview::selectPattern), getKeyswitchName (index));
    return menu;
}

juce::String PatternPreview::getKeyswitchName (int index)
{
    if (index < 0 || index >= (int) Audio::Plugins::OrvexArp::keyswitchNotes.size())
        return {};

    // JUCE counts middle C (60) as C3, so the keyswitch notes 24 to 36 read C0 to C1.
    return juce::MidiMessage::getMidiNoteName (Audio::Plugins::OrvexArp::keyswitchNoteFor (index), true, true, 3);
}

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
