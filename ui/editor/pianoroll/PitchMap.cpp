/*
 * Builds the pitch column beside the piano roll. getNoteName and getRowLabel turn each row of the
 * pitch map into text. PitchMapHolder listens to the mapping and, on each notification, builds a
 * new PitchMap with one PitchBox per pattern row, highest row first, replacing the previous one in
 * its holder. PitchMap then stacks the boxes in equal slices from the top down.
 */
#include "ui/editor/pianoroll/PitchMap.h"

#include "engine/arp/Pattern.h"
#include "ui/toolkit/fonts/StaticFontMap.h"

#include <algorithm>

namespace Kelo::GUI::Plugins::OrvexArp
{
juce::String getNoteName (int note)
{
    static const char* const names[] = { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" };
    // The octave is note / 12 - 2, so 60 gives 3 and C3; the name index is kept in 0..11 for
    // negative notes, so -1 gives "B-2".
    const int octave = note / 12 - 2;
    return juce::String (names[((note % 12) + 12) % 12]) + juce::String (octave);
}

juce::String getRowLabel (const Audio::Plugins::OrvexArp::PitchMap& map, int row)
{
    if (row < 0 || row >= (int) Audio::Plugins::OrvexArp::PitchMap::numRows)
        return {};

    const auto& r = map.rows[(size_t) row];
    // A row that plays no notes shows its offset from row 64; row 66 shows "2".
    if (r.count <= 0)
        return juce::String (row - 64);

    const int note = r.notes[0];
    return note > 127 || note < 0 ? juce::String() : getNoteName (note);
}

//==============================================================================
PitchBox::PitchBox (const juce::String& text) : label (text)
{
    label.colour = juce::Colours::white;
    label.font = Binaries::StaticFontMap::getTypeface ("Orbitron-Regular.ttf", "BinaryData");
    label.relativeHeight = 0.02f;
    label.setInterceptsMouseClicks (false, false);
    setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
}

void PitchBox::resized()
{
    label.setBounds (getLocalBounds());
}

void PitchBox::paint (juce::Graphics& g)
{
    // The corner radius is 0.5% of the reference width; the outline is drawn 1 pixel in with a
    // 2-pixel stroke.
    const float corner = 0.005f * (float) Utils::getReferenceBounds (*this).getWidth();
    g.setColour (juce::Colour (120, 80, 120));
    g.drawRoundedRectangle (1.0f, 1.0f, (float) std::max (0, getWidth() - 2), (float) std::max (0, getHeight() - 2), corner, 2.0f);
}

//==============================================================================
void PitchMap::resized()
{
    // Box i takes the slice from i / n down by 1 / n of the height, so box 0 is at the top.
    const float n = (float) boxes.size();
    for (size_t i = 0; i < boxes.size(); ++i)
        setRelativeBounds (*boxes[i], getLocalBounds().toFloat(), { 0.0f, (float) i / n }, { 1.0f, 1.0f / n },
                           juce::RectanglePlacement::stretchToFit, 1.0);
}

//==============================================================================
PitchMapHolder::PitchMapHolder (Audio::Plugins::OrvexArp::GUIMapping& m) : mapping (m)
{
    addAndMakeVisible (holder);
    registration.callback = CallbackFunc ([this] { listener(); });
    mapping.broadcaster.add (registration);
    // Called once here so the column exists before the first notification.
    listener();
}

PitchMapHolder::~PitchMapHolder() = default;

void PitchMapHolder::listener()
{
    auto map = std::make_unique<PitchMap>();

    using Audio::Plugins::OrvexArp::Pattern;
    // Starting from the highest row puts it in box 0, at the top.
    for (int row = Pattern::highestRow; row >= Pattern::lowestRow; --row)
    {
        map->boxes.push_back (std::make_unique<PitchBox> (getRowLabel (mapping.mapping, row)));
        map->addAndMakeVisible (*map->boxes.back());
    }

    // The new map replaces the previous one, so no box from an earlier mapping stays.
    holder.setComp (std::move (map));
}

void PitchMapHolder::resized()
{
    fillArea (holder, getLocalBounds().toFloat());
}

} // namespace Kelo::GUI::Plugins::OrvexArp
