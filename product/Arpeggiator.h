#pragma once

#include "core/events/Broadcaster.h"
#include "core/realtime/GUIToRealTime.h"
#include "engine/midiplayer/MidiPlayerState.h"
#include "engine/arp/GUIMapping.h"
#include "engine/arp/PatternSwitching.h"
#include "engine/sequencer/PlaybackSlot.h"
#include "engine/sequencer/SlotPlayer.h"
#include "engine/transport/BlockTransport.h"
#include "frame/midi/BufferWriter.h"
#include "frame/midi/HeldNotes.h"
#include "frame/midi/NoteMapper.h"
#include "frame/midi/SustainPedal.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Kelo::Audio::Plugins::OrvexArp
{
class State;

/** Folds note k into the note range [lo, hi]: for a range of more than 11 semitones by whole
    octaves into [lo, hi - 1], keeping its pitch class; otherwise (lo equals hi) clamped. */
int32_t foldNote (int32_t k, int32_t lo, int32_t hi) noexcept;

/** Rebuilds map's rows from its sortedHeld and noteBounds: row 64 plays the lowest held note,
    row 65 the next, row 63 the highest an octave lower, and every row wraps by octaves
    through the held notes, folded into the bounds. Rows of a note outside 0..127 stay empty,
    as do all rows without held notes. No allocation. */
void buildPitchMap (PitchMap& map) noexcept;

/** The MIDI-file player's audio side: the newest copy of the player's slot, published on
    every import, and the slot player that renders it. */
struct MidiFilePlayback
{
    /** Publishes the state's slot at once and again after every import. Message thread. */
    explicit MidiFilePlayback (Sequencer::MidiPlayer::State& playerState);

    Sequencer::MidiPlayer::State& state;
    // Heap: five slot copies.
    std::unique_ptr<GUIToRealTime<Sequencer::PlaybackSlot>> ring;
    Events::Listener stateListener;
    Sequencer::SlotPlayer slotPlayer;
};

/** The arpeggiator: turns one sub-range of a block into MIDI. It takes the incoming notes
    (the user's or the MIDI-file player's), tracks the held keys, builds the pitch map, plays
    the patterns up to every incoming note and maps each pattern note onto the held notes;
    with "ArpActive" off the notes pass through, transposed and limited.

    Per block the processor empties blockOutput, hands remaining to the MIDI-learn section as
    the list of messages it passes on (the note and sustain messages, block sample positions),
    calls processArpRange for the stretch before every message a handler consumes (the
    section's render callback) and once more up to the block's end, then takes blockOutput.
    processArpRange empties remaining, so each message is processed once.

    Built on the message thread (it listens to the MIDI-file player); everything else runs on
    the audio thread without locks or allocation, as long as a block stays within the
    buffers' reserves. */
class Arpeggiator
{
public:
    static constexpr size_t maxPairs = 128;

    Arpeggiator (State& state, PatternSwitching& switching);

    Arpeggiator (const Arpeggiator&) = delete;
    Arpeggiator& operator= (const Arpeggiator&) = delete;

    /** Host thread, while no block runs. Also reserves every buffer of the chain for blocks
        of up to maxBlockSize samples (see reserve). */
    void prepare (double sampleRate, int maxBlockSize);

    /** Makes room in every buffer and MIDI processor of the chain for sub-ranges whose input
        holds up to inputBytes; what each stage may add on top is counted in. Host thread,
        while no block runs. */
    void reserve (size_t inputBytes);

    /** Processes block samples [first, end): the messages of remaining (emptied), the
        patterns, the mapping. Appends the result to blockOutput. Returns end - first (nothing
        done when that is not above 0). Audio thread. */
    int processArpRange (int first, int end, const BlockTransport& transport, const Sequencer::PlaybackSlots& slots);

    /** The current pitch map (audio thread; tests). */
    const PitchMap& getPitchMap() const noexcept { return map; }
    /** Held note numbers in the order they were pressed (after transposition). */
    const std::vector<int32_t>& getHeldNotes() const noexcept { return heldNotes; }

    juce::MidiBuffer remaining;
    juce::MidiBuffer blockOutput;

private:
    struct Pair
    {
        int32_t row = 0;
        int32_t note = 0;
    };

    // Stages of a sub-range, in order.
    /** Moves remaining into rangeInput, samples counted from the sub-range's first. */
    void takeRangeInput (int n);
    /** The MIDI-file player's notes replace the user's while the player drives. */
    void takeNoteSource (bool playerOn, int n);
    /** Sustain, transposition and note limit; keysInput keeps the keys before the limit. */
    void shapeInput (bool playerOn);
    void publishSwitchGrid();
    /** Plays the patterns up to every key, then to the sub-range's end, updating the held list
        and the map at each key. Returns whether a key came. */
    bool playUpToEveryKey (bool playerOn, int n);
    void takeKey (const juce::MidiMessageMetadata& m, bool playerOn);
    /** The sub-range's result (arpeggio or pass-through) into blockOutput. */
    void emitResult (bool sawNote);

    /** Plays the patterns over [from, to) of the current sub-range and maps their notes into
        arpOutput. Returns to - from. */
    int playPatternsUntil (int from, int to);
    void mapPatternMessage (const juce::MidiMessageMetadata& m, Midi::BufferWriter& out);
    void removePairsOf (int32_t note) noexcept;
    void rebuildMap();

    State& state;
    PatternSwitching& switching;

    juce::MidiBuffer rangeInput;
    /** The transposed input before the note limit: the keys, never merged by the limit. */
    juce::MidiBuffer keysInput;
    juce::MidiBuffer arpOutput;
    juce::MidiBuffer patternScratch;
    Midi::BufferWriter blockWriter { blockOutput };

    MidiFilePlayback player;
    Midi::HeldNotes playerTracker, liveTracker;
    Midi::SustainPedal::SimpleProcessor sustain;
    Midi::Mapper::TransposeProcessor transpose;
    Midi::Mapper::NoteLimitProcessor noteLimit;
    Midi::HeldNotes outputTracker;

    std::vector<int32_t> heldNotes;
    PitchMap map;
    std::array<Pair, maxPairs> pairs {};
    size_t numPairs = 0;

    // The sub-range being processed.
    const BlockTransport* blockTransport = nullptr;
    const Sequencer::PlaybackSlots* blockSlots = nullptr;
    int rangeFirst = 0;
};

} // namespace Kelo::Audio::Plugins::OrvexArp
