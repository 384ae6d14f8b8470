/*
 * Draws the notes of a step sequencer, one area per position in its note list. On each sequencer
 * broadcast the display adds or drops areas to match the list. It places each area from the note's
 * start, length and pitch as fractions of its own size. An area holds either an editable note box
 * or, when there is no controller, a plain tinted miniature. The editable box mirrors the
 * controller's hover and selection and glows while the play head is inside its note. Velocity
 * broadcasts repaint only the selected areas.
 */
#include "ui/editor/pianoroll/NotesDisplay.h"

#include <algorithm>
#include <cmath>

namespace Kelo::GUI::Plugins::OrvexArp
{
namespace NoteColours
{
juce::uint8 velocityAlpha (float velocity)
{
    // Velocity 0 to 1 maps linearly to alpha 0.2 to 1; velocity 0.5 gives 0.6, or 153 of 255. NaN,
    // or a velocity at or below -0.25, gives 0, and any result at or above 1 gives 255.
    const float a = velocity * 0.8f + 0.2f;
    if (! (a > 0.0f))
        return 0;
    if (a >= 1.0f)
        return 255;
    return (juce::uint8) juce::roundToInt (255.0f * a);
}
} // namespace NoteColours

namespace
{
float cornerSize (const juce::Component& c)
{
    // Corners scale with the reference width, by the same factor the grid boxes use.
    return 0.005f * (float) Utils::getReferenceBounds (c).getWidth();
}
} // namespace

//==============================================================================
void NoteSizeDragger::paint (juce::Graphics& g)
{
    // Fully transparent: the handle keeps its bounds for hit tests but paints nothing visible.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}

//==============================================================================
NoteBox::NoteBox (Kelo::Sequencer::Modifiers::StepPulseSequencer& s, int p, SeqController& c)
    : sequencer (s), position (p), controller (c), playHead (s, (size_t) p, *this)
{
    addAndMakeVisible (left);
    addAndMakeVisible (right);

    listener.callback = CallbackFunc ([this] { controllerListener(); });
    controller.selectionBroadcaster.add (listener);
    controllerListener();
}

NoteBox::~NoteBox() = default;

void NoteBox::resized()
{
    // Handles cover the full height at both ends; in a box under 12 pixels wide they overlap, and
    // getDragMode then prefers the left one.
    left.setBounds (0, 0, handleWidth, getHeight());
    right.setBounds (getWidth() - handleWidth, 0, handleWidth, getHeight());
}

int NoteBox::getDragMode (const juce::MouseEvent& e)
{
    // Converted to this box's coordinates, because the event may come from another component.
    const auto p = e.getEventRelativeTo (this).getPosition();
    if (left.getBounds().contains (p))
        return 0;
    if (right.getBounds().contains (p))
        return 1;
    return 2;
}

void NoteBox::controllerListener()
{
    const bool nowHovered = controller.hovered == position;
    const bool nowSelected = std::find (controller.selection.begin(), controller.selection.end(), position)
                             != controller.selection.end();

    // Every box hears every selection broadcast, so a box whose own state did not change skips the
    // repaint.
    if (nowHovered == hovered && nowSelected == selected)
        return;

    hovered = nowHovered;
    selected = nowSelected;
    repaint();
}

void NoteBox::selectionChanged()
{
    auto& sel = controller.selection;

    if (isSelected)
    {
        // The position is added only if absent, so a repeated lasso pass leaves no duplicates and
        // sends no broadcast.
        if (std::find (sel.begin(), sel.end(), position) == sel.end())
        {
            sel.push_back (position);
            controller.selectionBroadcaster.notify();
        }
    }
    else
    {
        const auto before = sel.size();
        // Erase-remove takes out every copy; the broadcast goes out only when the size shows
        // something was removed.
        sel.erase (std::remove (sel.begin(), sel.end(), position), sel.end());
        if (sel.size() != before)
            controller.selectionBroadcaster.notify();
    }

    repaint();
}

void NoteBox::paint (juce::Graphics& g)
{
    // Nothing is drawn unless the controller accepts this position, which guards the steps lookup
    // below.
    if (! controller.isPosition (position))
        return;

    const auto& note = sequencer.steps[(size_t) position];
    const auto alpha = NoteColours::velocityAlpha (note.event.velocity);
    // Inset by one pixel on each side so the 2-pixel outline stays inside; max keeps tiny boxes
    // from getting a negative size.
    const auto rect = juce::Rectangle<float> (1.0f, 1.0f, (float) std::max (0, getWidth() - 2),
                                              (float) std::max (0, getHeight() - 2));
    const float corner = cornerSize (*this);
    const auto fill = (hovered ? NoteColours::hoveredFill : NoteColours::fill).withAlpha (alpha);

    const auto& head = *sequencer.playHead;
    // Play-head values are atomics, each loaded once per paint.
    const double p = head.position.load();

    // In any state but 1, a note that contains the play position gets a radial gradient instead of
    // a flat fill.
    if (head.state.load() != 1 && note.time.contains (p))
    {
        // q is how far the play position is through the note. A note starting at 0.25 with length
        // 0.125 and the head at 0.28125 gives q = 0.25, so the bright centre sits a quarter of the
        // way across; a zero length puts it at the left edge.
        const float q = note.time.length > 0.0 ? (float) ((p - note.time.start) / note.time.length) : 0.0f;
        const float cx = q * (float) getWidth();
        // Radial gradient from white at the play point to the fill colour at a point 25 px to its
        // left and 100 px above the top, so the glow spreads wide.
        g.setGradientFill (juce::ColourGradient (NoteColours::playCentre.withAlpha (alpha), cx, (float) getHeight() / 2.0f,
                                                 fill, cx - 25.0f, -100.0f, true));
    }
    else
    {
        g.setColour (fill);
    }

    g.fillRoundedRectangle (rect, corner);
    // The outline uses the same alpha as the fill, so soft notes also get faint outlines.
    g.setColour ((selected ? NoteColours::selectedOutline : NoteColours::outline).withAlpha (alpha));
    g.drawRoundedRectangle (rect, corner, 2.0f);
}

//==============================================================================
NoteBoxDisplay::NoteBoxDisplay (Kelo::Sequencer::Modifiers::StepPulseSequencer& s, int p) : sequencer (s), position (p)
{
}

void NoteBoxDisplay::paint (juce::Graphics& g)
{
    // The miniature checks the index itself, because it has no controller to ask.
    if (position < 0 || position >= (int) sequencer.steps.size())
        return;

    const auto colour = NoteColours::fill.withAlpha (NoteColours::velocityAlpha (sequencer.steps[(size_t) position].event.velocity));
    g.setColour (colour);
    g.fillAll();
    // The one-pixel outline uses the current fill colour.
    g.drawRect (getLocalBounds(), 1);
}

//==============================================================================
NoteDisplayArea::NoteDisplayArea (std::unique_ptr<juce::Component> b, int p) : box (std::move (b)), position (p)
{
    addAndMakeVisible (*box);
}

void NoteDisplayArea::resized()
{
    // The one-pixel gap between neighbours goes where an area is only a pixel or two high (the
    // pattern strip in a small window), or the note would vanish.
    const int gap = std::min (getWidth(), getHeight()) > 3 ? 1 : 0;
    // Anchored at the top-left, so the gap falls on the right and bottom edges.
    box->setBounds (0, 0, getWidth() - gap, getHeight() - gap);
}

//==============================================================================
NotesDisplay::NotesDisplay (Kelo::Sequencer::Modifiers::StepPulseSequencer& s, SeqController* c) : sequencer (s), controller (c)
{
    stepsRegistration.callback = CallbackFunc ([this] { stepsListener(); });
    // Registered before the first call so later list changes are heard, then run once to build the
    // initial areas.
    sequencer.broadcaster.add (stepsRegistration);
    stepsListener();

    // Velocity repaints only apply to editable boxes, so without a controller nothing is
    // registered.
    if (controller != nullptr)
    {
        velocityRegistration.callback = CallbackFunc ([this] { velocityListener(); });
        controller->velocityBroadcaster.add (velocityRegistration);
    }
}

NotesDisplay::~NotesDisplay() = default;

void NotesDisplay::stepsListener()
{
    const size_t n = sequencer.steps.size();

    // Only new positions get new areas; existing areas are kept because boxes follow positions,
    // not notes.
    for (size_t i = areas.size(); i < n; ++i)
    {
        std::unique_ptr<juce::Component> box;
        if (controller != nullptr)
            box = std::make_unique<NoteBox> (sequencer, (int) i, *controller);
        else
            box = std::make_unique<NoteBoxDisplay> (sequencer, (int) i);

        areas.push_back (std::make_unique<NoteDisplayArea> (std::move (box), (int) i));
        addAndMakeVisible (*areas.back());
    }

    // Shrinking destroys areas from the end, along with their boxes.
    if (areas.size() > n)
        areas.resize (n);

    for (auto& a : areas)
        layoutNoteBox (*a, true);
}

void NotesDisplay::velocityListener()
{
    if (controller == nullptr)
        return;

    // Selection entries past the area count are ignored, for example after notes were removed.
    for (int p : controller->selection)
        if (p >= 0 && p < (int) areas.size())
            areas[(size_t) p]->repaint();
}

void NotesDisplay::resized()
{
    for (auto& a : areas)
        layoutNoteBox (*a, false);
}

void NotesDisplay::layoutNoteBox (NoteDisplayArea& area, bool skipIfUnchanged)
{
    const int position = area.getPosition();
    if (position < 0 || position >= (int) sequencer.steps.size())
        return;

    const auto& note = sequencer.steps[(size_t) position];
    // Pitch picks the row: y is (topRow - noteNum) / numRows, so a note on topRow sits at 0 and
    // each lower pitch sits one numRows-th further down. Start and length are used directly as
    // fractions of the width.
    const juce::Rectangle<float> relative ((float) note.time.start, (float) (topRow - note.event.noteNum) / (float) numRows,
                                           (float) note.time.length, 1.0f / (float) numRows);

    // lastRelative starts as a rectangle of -1s, so a first layout with ordinary note values
    // always places the area.
    if (skipIfUnchanged && relative == area.lastRelative)
        return;

    area.lastRelative = relative;

    const float w = (float) getWidth(), h = (float) getHeight();
    auto bounds = juce::Rectangle<float> (relative.getX() * w, relative.getY() * h, relative.getWidth() * w, relative.getHeight() * h);

    // A note of length 0 still shows.
    if (bounds.getWidth() <= 1.0f)
        bounds.setWidth (2.0f);

    setBoundsPrecise (area, bounds);
}

} // namespace Kelo::GUI::Plugins::OrvexArp
