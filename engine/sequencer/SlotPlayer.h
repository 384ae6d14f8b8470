#pragma once

#include "engine/sequencer/PlaybackSlot.h"
#include "engine/sequencer/modifiers/RenderOutput.h"
#include "engine/transport/BlockTransport.h"
#include "frame/midi/BufferWriter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <vector>

namespace Kelo::Sequencer
{
/** Plays the cached render of one playback slot as MIDI, range by range, on the audio thread.

    The block's beats are shifted so that the slot starts at `offset` and, for a looping slot,
    wrapped by its length. The range is cut into pieces wherever the slot's timeline goes
    backwards (a loop wrap, a restart, a jump back) or leaps ahead; every sounding note is
    ended at the first sample of a piece that goes backwards. Every start, end and switch
    marker happens on the first sample at or after its beat, so a note never sounds before
    its beat and lands on the same sample wherever the host cuts its blocks: a piece owns the
    beats after the previous piece's last sample up to its own last sample's. Within a piece,
    events are handled in time order, ends before starts: touching or overlapping entries on
    one note never give a second note-on or a second note-off; overlapping entries keep the
    note until the last of them ends.

    Audio thread only. Rendering allocates nothing: every list is reserved at construction
    (and capped there), the beat positions by prepare. */
class SlotPlayer
{
public:
    enum State : int32_t { playing = 0, stopped = 1, restartPending = 2 };

    /** A switch marker reached by the last render. */
    struct Marker
    {
        /** The slot the marker's PatternData switches to. */
        int32_t slot = 0;
        /** Sample within the rendered range (counted from its first sample). */
        int32_t sample = 0;
        /** Start beat of the marker segment in the slot's timeline. */
        double beat = 0.0;
    };

    static constexpr size_t collectCapacity = 10000;
    static constexpr size_t markerCapacity = 100;
    /** Beats closer than this count as the same beat: far below a sample at any tempo and
        rate, far above the rounding of a long-running beat clock. */
    static constexpr double beatTolerance = 1.0e-7;
    /** The largest gap between two pieces that still counts as time running on (the notes in
        it are played at the later piece's start); beyond it the later piece starts anew. */
    static constexpr double maxCarriedGap = 1.0 / 64.0;
    /** Room of every MIDI buffer the player and its owners write in a block: the busiest
        piece plus ending every note of the table at once. */
    static constexpr size_t outputReserveBytes = Midi::bytesForShortEvents (4096);
    /** A piece fires a marker that lies up to this far before its first beat: a switch
        armed just after a grid line (a keyswitch a hair late) happens at once. */
    static constexpr double markerTolerance = 0.001;

    SlotPlayer();

    SlotPlayer (const SlotPlayer&) = delete;
    SlotPlayer& operator= (const SlotPlayer&) = delete;

    /** Host thread, while no block runs. */
    void prepare (double sampleRate, int maxBlockSize);

    /** Renders the slot over the range into output (sample positions counted from the
        range's first sample) and markers (sorted by sample). */
    void renderBlock (const Audio::BlockRange& range, const PlaybackSlot& slot);

    /** Makes the next render start the slot from its beginning with its beat 0 at the given
        beat of the block timeline. */
    void restartAt (double blockBeat) noexcept
    {
        restartBeat = blockBeat;
        state = restartPending;
    }

    /** The owner stops rendering this player for a while and has ended, on its side, every
        note the player sounded (its held-note tracker did). The notes count as ended, the play
        heads the player drove stop, and the next render starts anew, as after a jump: the
        notes that span that point sound again. */
    void stopDrive() noexcept;

    int32_t state = restartPending;
    double restartBeat = 0.0;
    double offset = 0.0;
    const Modifiers::RenderOutput silence;
    juce::MidiBuffer output;
    std::vector<Marker> markers;
    /** The slot's own timeline: beatPositions hold the slot beat of every sample of the range. */
    Audio::BlockTransport transport;
    double lastFirstBeat = 0.0;
    juce::Random random;

private:
    /** Where a note of the table stands in the current piece. */
    enum class NoteStatus : int32_t
    {
        /** Sounding, and an entry of this piece keeps it. */
        sounding = 0,
        idle = 1,
        /** Sounding, but no entry of this piece has kept it yet: it ends unless one does. */
        unconfirmed = 2
    };

    struct NoteState
    {
        NoteStatus status = NoteStatus::idle;
        int32_t channel = 1;
        /** The latest end of the entries that keep the note sounding. */
        double endBeat = 0.0;
        /** Place in the list of sounding notes, -1 while idle. */
        int32_t listPos = -1;

        bool isIdle() const noexcept { return status == NoteStatus::idle; }
    };

    static constexpr size_t tableSize = 16 * 128;

    /** A stretch of the range over which the slot's timeline runs on without a break. */
    struct Piece
    {
        const Modifiers::RenderOutput* source;
        bool isSilence;
        bool transportPlays;
        int first;
        int count;
        /** The slot beats of its first and last sample. */
        double firstBeat;
        double lastBeat;
        /** Slot beats per sample. */
        double step;
        /** The loop length of a slot that wraps; 0 for one that does not. */
        double loopLength;
    };

    /** The beats a piece owns: after `from` (from itself on too, for a piece that starts the
        timeline anew) up to `upTo`, both with the tolerance counted in. */
    struct Span
    {
        double from;
        bool fromIncluded;
        double upTo;

        bool startsAfterFrom (double beat) const noexcept { return fromIncluded ? beat >= from : beat > from; }
        bool owns (double beat) const noexcept { return startsAfterFrom (beat) && beat <= upTo; }
    };

    /** One thing that happens in a piece: a start, an end, or the resumption of a note whose
        entry began before the piece. */
    struct Action
    {
        double beat;
        int32_t order; // at one beat: ends of notes with length, starts, then ends of notes without
        int32_t kind;
        const TimedEvent* entry;
        uint32_t sequence; // keeps the list order among equals
    };

    enum ActionKind : int32_t { startKind = 0, resumeKind = 1, endKind = 2 };

    // Stages of a block.
    void startAnewWhereAsked (const Audio::BlockRange& range) noexcept;
    void mapBeatsOntoSlot (const Audio::BlockRange& range, bool wraps, double length);
    void renderPieces (const Audio::BlockRange& range, const Modifiers::RenderOutput& source, bool isSilence,
                       double loopLength);

    // Stages of a piece.
    void renderPiece (const Piece& piece);
    Span enterPiece (const Piece& piece);
    void playRestOfPass (const Piece& piece);
    void collectEntries (const Modifiers::RenderOutput& source, const Span& span);
    void endNotesNoEntryKeeps (int sample);
    void scheduleActions (const Piece& piece, const Span& span);
    void playActions (const Piece& piece);
    void fireMarkers (const Piece& piece, const Span& span);
    void drivePlayHeads (const Piece& piece, const Span& span);

    void startTimelineAnew() noexcept;
    void endAllNotes (int sample);
    NoteState& noteAt (int channel, int note) noexcept { return notes[(size_t) (channel * 128 + note)]; }
    NoteState& noteOf (const TimedEvent& entry) noexcept;
    void setSounding (NoteState& note) noexcept;
    void setIdle (NoteState& note) noexcept;
    /** Note-offs at sample for the sounding notes that match, in channel and note order. */
    template <typename Predicate>
    void endSounding (int sample, Predicate shouldEnd);
    void startNote (const TimedEvent& entry, int sample, double endBeat);
    /** The sample of the piece on which beat falls: the first at or after it (the piece's
        first for a beat before it, its last for one after it). */
    int sampleOf (double beat, const Piece& piece) const noexcept;

    Midi::BufferWriter writer { output };
    /** The note table, channel x 128 + note. */
    std::array<NoteState, tableSize> notes {};
    /** The table indices (channel x 128 + note) of the sounding notes, so a piece only visits
        those. */
    std::array<uint16_t, tableSize> sounding {};
    std::array<uint16_t, tableSize> ending {};
    int32_t numSounding = 0;
    std::vector<Modifiers::RenderOutput::Segment> activePlayHeads;
    std::vector<const TimedEvent*> collectedEvents;
    std::vector<Action> actions;

    /** The last beat the previous piece owned; only meaningful while `continuous`. */
    double coveredUntil = 0.0;
    /** The slot beat of the previous piece's last sample. */
    double previousLastBeat = 0.0;
    bool continuous = false;
    /** The next piece starts a timeline anew (jump or restart): going backwards there is no
        loop wrap. */
    bool freshTimeline = true;
};

} // namespace Kelo::Sequencer
