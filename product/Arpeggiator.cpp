#include "product/Arpeggiator.h"

#include "product/State.h"
#include "frame/midi/MidiBytes.h"
#include "frame/midi/MidiProcessor.h"

#include <algorithm>
#include <cmath>

namespace Kelo::Audio::Plugins::OrvexArp
{
namespace
{
int floorDiv (int a, int b) noexcept
{
    const int q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

void reserveBuffer (juce::MidiBuffer& buffer)
{
    buffer.ensureSize (Midi::defaultReserveBytes);
}

int roundedValue (juce::RangedAudioParameter& p) noexcept
{
    return juce::roundToInt (p.convertFrom0to1 (p.getValue()));
}
} // namespace

int32_t foldNote (int32_t k, int32_t lo, int32_t hi) noexcept
{
    if (hi - lo > 11)
    {
        if (k < lo)
            k += 12 * ((lo - k + 11) / 12);
        if (k > hi - 1)
            k -= 12 * ((k - (hi - 1) + 11) / 12);
        return k;
    }

    return std::clamp (k, lo, std::max (lo, hi));
}

void buildPitchMap (PitchMap& map) noexcept
{
    for (auto& row : map.rows)
        row.count = 0;

    const int m = (int) map.sortedHeld.size();
    if (m == 0)
        return;

    const auto [lo, hi] = map.noteBounds;

    for (int i = 0; i < (int) PitchMap::numRows; ++i)
    {
        const int d = i - 64;
        const int q = floorDiv (d, m);
        const int j = d - q * m;
        const int folded = foldNote (map.sortedHeld[(size_t) j] + 12 * q, lo, hi);
        if (folded < 0 || folded > 127)
            continue;

        auto& row = map.rows[(size_t) i];
        const auto end = row.notes.begin() + row.count;
        if (std::find (row.notes.begin(), end, folded) == end && row.count < (int32_t) PitchMap::maxNotesPerRow)
            row.notes[(size_t) row.count++] = folded;
    }
}

MidiFilePlayback::MidiFilePlayback (Sequencer::MidiPlayer::State& playerState)
    : state (playerState), ring (std::make_unique<GUIToRealTime<Sequencer::PlaybackSlot>>())
{
    stateListener.callback = CallbackFunc ([this] { ring->push (state.slot); });
    state.broadcaster.add (stateListener);
    stateListener.callback.func();
}

Arpeggiator::Arpeggiator (State& s, PatternSwitching& patternSwitching)
    : state (s), switching (patternSwitching), player (s.midiPlayer)
{
    for (auto* b : { &remaining, &blockOutput, &rangeInput, &keysInput, &arpOutput, &patternScratch })
        reserveBuffer (*b);

    heldNotes.reserve (PitchMap::maxHeld);
}

void Arpeggiator::prepare (double sampleRate, int maxBlockSize)
{
    player.slotPlayer.prepare (sampleRate, maxBlockSize);
    reserve (Midi::bytesForBlock (maxBlockSize));
}

void Arpeggiator::reserve (size_t inputBytes)
{
    // Every stage's output is the next one's input: each is sized for what the one before may
    // hand it, so the copies along the chain never grow a buffer on the audio thread.
    size_t bytes = inputBytes;
    bytes = std::max (bytes, playerTracker.reserve (bytes));
    bytes = std::max (bytes, liveTracker.reserve (bytes));
    bytes = std::max (bytes, sustain.reserve (bytes));
    bytes = std::max (bytes, transpose.reserve (bytes));
    bytes = std::max (bytes, noteLimit.reserve (bytes));
    bytes = std::max (bytes, outputTracker.reserve (bytes));

    for (auto* b : { &remaining, &blockOutput, &rangeInput, &keysInput, &arpOutput, &patternScratch })
        b->ensureSize (bytes);
}

void Arpeggiator::rebuildMap()
{
    map.sortedHeld.assign (heldNotes.begin(), heldNotes.end());
    std::sort (map.sortedHeld.begin(), map.sortedHeld.end());
    buildPitchMap (map);
}

void Arpeggiator::removePairsOf (int32_t note) noexcept
{
    size_t kept = 0;
    for (size_t i = 0; i < numPairs; ++i)
        if (pairs[i].note != note)
            pairs[kept++] = pairs[i];
    numPairs = kept;
}

void Arpeggiator::mapPatternMessage (const juce::MidiMessageMetadata& m, Midi::BufferWriter& out)
{
    if (! Midi::isWellFormed (m) || ! Midi::isNoteMessage (m.data))
    {
        if (! Midi::isMalformedChannelMessage (m))
            out.add (m);
        return;
    }

    // Status from the nibble: a 1-based channel added to 0x80 would make channel 16 a note-on.
    const uint8_t channel = (uint8_t) (m.data[0] & 0x0F);
    const int32_t row = m.data[1];
    const uint8_t velocity = (uint8_t) std::min<int> (m.data[2], 127);
    const int t = m.samplePosition;

    if (Midi::isNoteOn (m.data))
    {
        const auto& r = map.rows[(size_t) row];
        for (int32_t i = 0; i < r.count; ++i)
        {
            const auto o = r.notes[(size_t) i];
            const bool sounding = std::any_of (pairs.begin(), pairs.begin() + (std::ptrdiff_t) numPairs,
                                               [o] (const Pair& p) { return p.note == o; });
            if (sounding)
            {
                removePairsOf (o);
                out.add ((uint8_t) (0x80 | channel), (uint8_t) o, velocity, t);
            }

            if (numPairs < maxPairs)
                pairs[numPairs++] = { row, o };

            out.add ((uint8_t) (0x90 | channel), (uint8_t) o, velocity, t);
        }
        return;
    }

    // A pattern note ends exactly the notes it started, whatever the map says now.
    for (;;)
    {
        const auto it = std::find_if (pairs.begin(), pairs.begin() + (std::ptrdiff_t) numPairs,
                                      [row] (const Pair& p) { return p.row == row; });
        if (it == pairs.begin() + (std::ptrdiff_t) numPairs)
            break;

        const auto o = it->note;
        out.add ((uint8_t) (0x80 | channel), (uint8_t) o, velocity, t);
        removePairsOf (o);
    }
}

int Arpeggiator::playPatternsUntil (int from, int to)
{
    if (to <= from)
        return to - from;

    const int rendered = switching.playPatternsUntil (*blockTransport, rangeFirst + from, rangeFirst + to, *blockSlots);

    patternScratch.clear();
    Midi::BufferWriter scratch (patternScratch);
    for (const auto m : switching.controller.output)
        mapPatternMessage (m, scratch);

    Midi::BufferWriter out (arpOutput);
    for (const auto m : patternScratch)
        out.add (m.data, m.numBytes, m.samplePosition + from);

    return rendered;
}

int Arpeggiator::processArpRange (int first, int end, const BlockTransport& transport,
                                  const Sequencer::PlaybackSlots& slots)
{
    const int n = end - first;
    if (n <= 0)
        return n;

    blockTransport = &transport;
    blockSlots = &slots;
    rangeFirst = first;

    const bool playerOn = state.midiPlayer.active.load();

    takeRangeInput (n);
    takeNoteSource (playerOn, n);
    shapeInput (playerOn);
    publishSwitchGrid();
    const bool sawNote = playUpToEveryKey (playerOn, n);
    emitResult (sawNote);
    return n;
}

void Arpeggiator::takeRangeInput (int n)
{
    // Each message is processed once, in the sub-range that follows its arrival; one at the
    // sub-range's end gets sample n.
    rangeInput.clear();
    Midi::BufferWriter in (rangeInput);
    for (const auto m : remaining)
        in.add (m.data, m.numBytes, std::clamp (m.samplePosition - rangeFirst, 0, n));
    remaining.clear();
}

void Arpeggiator::takeNoteSource (bool playerOn, int n)
{
    // The MIDI-file player drives while it is on and playing and the transport plays; the
    // user's keys are ignored meanwhile. A tracker switched off ends the notes of its source.
    const bool playerDrives = playerOn && state.midiPlayer.playing.load() && blockTransport->isPlaying();

    if (! playerDrives)
    {
        // The tracker ends the player's notes as it switches off; the slot player forgets them,
        // so that the notes under the play position sound again when the drive resumes.
        if (playerTracker.isEnabled())
            player.slotPlayer.stopDrive();

        playerTracker.process (rangeInput, false, false);
        liveTracker.process (rangeInput, true, false);
        return;
    }

    rangeInput.clear();
    liveTracker.process (rangeInput, false, false);

    auto& slotPlayer = player.slotPlayer;
    slotPlayer.renderBlock (BlockRange (*blockTransport, rangeFirst, n), player.ring->read());

    Midi::BufferWriter in (rangeInput);
    for (const auto m : slotPlayer.output)
        if (m.samplePosition >= 0 && m.samplePosition < n)
            in.add (m);

    playerTracker.process (rangeInput, true, true);
}

void Arpeggiator::shapeInput (bool playerOn)
{
    sustain.process (rangeInput);

    // The player's notes are transposed to the chosen key, the user's by "Transpose".
    auto& params = state.params;
    const int offset = (playerOn ? roundedValue (params.key.get()) : roundedValue (params.transpose.get()))
                       + 12 * roundedValue (params.octave.get());
    transpose.setOffset (offset);
    transpose.process (rangeInput);

    // The keys as pressed (transposed): the held list must see every key apart, also keys the
    // limit would merge onto one note; the map folds them into the range instead.
    Midi::copyInto (rangeInput, keysInput);

    const auto [loOctave, hiOctave] = state.octaveRange.getPublished();
    const int lo = std::clamp (12 * loOctave, 0, 127);
    const int hi = std::clamp (12 * hiOctave, 0, 127);
    noteLimit.setRange (lo, hi);
    noteLimit.process (rangeInput);
    map.noteBounds = { lo, std::max (lo, hi) };
}

void Arpeggiator::publishSwitchGrid()
{
    const double grid = Params::gridForIndex (roundedValue (state.params.quantize.get()));
    if (blockSlots->liveSlots != nullptr)
        blockSlots->liveSlots->quantize.store (grid);
}

bool Arpeggiator::playUpToEveryKey (bool playerOn, int n)
{
    arpOutput.clear();

    const bool retrigger = state.params.retrigger.get().get();
    int done = 0;
    bool sawNote = false;

    for (const auto m : keysInput)
    {
        if (! Midi::isWellFormed (m) || ! Midi::isNoteMessage (m.data))
            continue;

        // The patterns play up to the key with the map as it was before it.
        done += playPatternsUntil (done, m.samplePosition);
        takeKey (m, playerOn);

        if (retrigger && Midi::isNoteOn (m.data))
            switching.retrigger (*blockSlots);

        sawNote = true;
    }

    playPatternsUntil (done, n);
    return sawNote;
}

void Arpeggiator::takeKey (const juce::MidiMessageMetadata& m, bool playerOn)
{
    const int32_t k = m.data[1];
    const bool pressed = Midi::isNoteOn (m.data);
    const auto it = std::find (heldNotes.begin(), heldNotes.end(), k);

    if (pressed && it == heldNotes.end() && heldNotes.size() < PitchMap::maxHeld)
        heldNotes.push_back (k);
    else if (! pressed && it != heldNotes.end())
        heldNotes.erase (it);

    // Releasing one of several keys keeps the map until the next press or the last release.
    if (playerOn || pressed || heldNotes.empty())
        rebuildMap();
}

void Arpeggiator::emitResult (bool sawNote)
{
    // Arpeggiator or pass-through; switching ends the notes of the other mode.
    const bool arpOn = roundedValue (state.params.arpActive.get()) >= 1;
    auto& result = arpOn ? arpOutput : rangeInput;
    outputTracker.process (result, arpOn, false);

    // The editor's copy of the map, only when a key may have changed it.
    if (sawNote)
        state.guiMapping.publish (map);

    for (const auto m : result)
        blockWriter.add (m.data, m.numBytes, m.samplePosition + rangeFirst);
}

} // namespace Kelo::Audio::Plugins::OrvexArp
