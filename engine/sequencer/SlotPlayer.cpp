#include "engine/sequencer/SlotPlayer.h"


#include <algorithm>
#include <cmath>
#include <limits>

namespace Kelo::Sequencer
{
namespace
{
constexpr int clampChannel (int32_t channel) noexcept
{
    return channel < 0 ? 0 : (channel > 15 ? 15 : channel);
}

uint8_t midiVelocity (float v) noexcept
{
    // Very quiet (and unreadable) velocities still sound, at the quietest MIDI velocity.
    if (! (v >= 0.01f))
        return 1;

    const float scaled = std::nearbyint (std::min (v, 1.0f) * 127.0f);
    return (uint8_t) juce::jlimit (0.0f, 127.0f, scaled);
}
} // namespace

SlotPlayer::SlotPlayer()
{
    output.ensureSize (outputReserveBytes);
    markers.reserve (markerCapacity);
    activePlayHeads.reserve (collectCapacity);
    collectedEvents.reserve (collectCapacity);
    // Every collected entry gives at most a start (or a resumption) and an end.
    actions.reserve (2 * collectCapacity);
    random.setSeed (1);
    random.setSeedRandomly();
}

void SlotPlayer::prepare (double sampleRate, int maxBlockSize)
{
    transport.prepare (sampleRate, maxBlockSize);
}

void SlotPlayer::renderBlock (const Audio::BlockRange& range, const PlaybackSlot& slot)
{
    markers.clear();
    output.clear();
    writer.reset();

    startAnewWhereAsked (range);

    const bool transportPlays = range.transport->isPlaying();
    // A looping slot of no length has no timeline to wrap into: it plays silence.
    const bool playable = transportPlays && state == playing && slot.playing
                          && (! slot.looping || Modifiers::isPlayableLength (slot.length));
    const bool wraps = slot.looping && playable;

    transport.position.setIsPlaying (transportPlays);
    mapBeatsOntoSlot (range, wraps, slot.length);
    renderPieces (range, playable ? slot.cache : silence, ! playable, wraps ? slot.length : 0.0);

    std::sort (markers.begin(), markers.end(), [] (const Marker& a, const Marker& b) { return a.sample < b.sample; });
}

void SlotPlayer::stopDrive() noexcept
{
    // No note-offs: the owner has ended these notes on its side already.
    while (numSounding > 0)
        setIdle (notes[(size_t) sounding[(size_t) numSounding - 1]]);

    for (const auto& s : activePlayHeads)
        if (s.object != nullptr)
            s.object->state.store (1);
    activePlayHeads.clear();

    startTimelineAnew();
}

void SlotPlayer::startTimelineAnew() noexcept
{
    continuous = false;
    freshTimeline = true;
}

void SlotPlayer::startAnewWhereAsked (const Audio::BlockRange& range) noexcept
{
    if (range.jumped)
    {
        // Realigned to the block timeline's beat 0 after a transport jump.
        offset = 0.0;
        startTimelineAnew();
    }

    if (state == restartPending)
    {
        state = playing;
        offset = restartBeat;
        startTimelineAnew();
    }
}

void SlotPlayer::mapBeatsOntoSlot (const Audio::BlockRange& range, bool wraps, double length)
{
    const int n = juce::jmax (0, range.numSamples);
    auto& beats = transport.beatPositions;
    beats.resize ((size_t) n);

    double passStart = 0.0; // block beat (less offset) of the current loop pass's beat 0
    bool knowPass = false;

    for (int i = 0; i < n; ++i)
    {
        const double raw = range.beatAt (i) - offset;
        double b = raw;

        if (wraps)
        {
            b = raw - passStart;

            // The pass is looked up again only where it changes: a wrap, a jump, a host loop.
            if (! knowPass || ! (b >= 0.0 && b + beatTolerance < length))
            {
                b = std::fmod (raw, length);
                // Before the slot's start the loop runs backwards from it, so the timeline
                // never leaves [0, length).
                if (b < 0.0)
                    b += length;
                // A beat a rounding error short of the loop end is the loop's start, so the
                // wrap lands on the same sample however the beats were summed.
                if (b + beatTolerance >= length)
                    b = 0.0;
                passStart = raw - b;
                knowPass = true;
            }
        }

        beats[(size_t) i] = b;
    }
}

void SlotPlayer::renderPieces (const Audio::BlockRange& range, const Modifiers::RenderOutput& source, bool isSilence,
                               double loopLength)
{
    const auto& beats = transport.beatPositions;
    const int n = (int) beats.size();
    const double step = range.transport->beatsPerSample;
    const bool transportPlays = range.transport->isPlaying();

    for (int first = 0; first < n;)
    {
        // A piece runs while the timeline moves on smoothly: it ends where it goes back
        // (a wrap) or leaps ahead.
        int end = first + 1;
        while (end < n && ! (beats[(size_t) end] < beats[(size_t) end - 1])
               && ! (beats[(size_t) end] > beats[(size_t) end - 1] + step + maxCarriedGap))
            ++end;

        const double f = beats[(size_t) first];
        renderPiece ({ &source, isSilence, transportPlays, first, end - first, f,
                       std::max (beats[(size_t) end - 1], f), step, loopLength });
        first = end;
    }
}

void SlotPlayer::renderPiece (const Piece& piece)
{
    const auto span = enterPiece (piece);

    collectEntries (*piece.source, span);
    endNotesNoEntryKeeps (piece.first);
    scheduleActions (piece, span);
    playActions (piece);

    // What sounds now has to be kept again by the next piece's entries.
    for (int i = 0; i < numSounding; ++i)
        notes[(size_t) sounding[(size_t) i]].status = NoteStatus::unconfirmed;

    fireMarkers (piece, span);
    drivePlayHeads (piece, span);

    coveredUntil = span.upTo;
    previousLastBeat = piece.lastBeat;
    continuous = ! piece.isSilence;
}

SlotPlayer::Span SlotPlayer::enterPiece (const Piece& piece)
{
    const double f = piece.firstBeat;

    // The timeline went backwards (loop wrap, restart, jump back): every sounding note ends.
    const bool backwards = f < lastFirstBeat;
    // A wrap of the slot's own loop, whose start fell after the previous sample and at or
    // before this one (a host loop may wrap the slot to any beat instead).
    const bool beginsPass = backwards && ! freshTimeline && ! piece.isSilence && piece.loopLength > 0.0
                            && f <= piece.step + beatTolerance;

    if (backwards)
    {
        if (beginsPass)
            playRestOfPass (piece);
        endAllNotes (piece.first);
        continuous = false;
    }

    freshTimeline = false;
    lastFirstBeat = f;

    // A leap forward (a host loop that wrapped back before the slot's start) is a new start
    // too: what lies in between is skipped, not played all at once.
    if (continuous && f > previousLastBeat + piece.step + maxCarriedGap)
        continuous = false;

    const double upTo = piece.lastBeat + beatTolerance;

    // Time ran on: the piece owns what follows the previous piece's last sample, whatever the
    // tempo did in between.
    if (continuous)
        return { coveredUntil, false, upTo };

    // A new pass owns its loop from the start; any other new start from its first beat on.
    return { (beginsPass ? 0.0 : f) - beatTolerance, true, upTo };
}

void SlotPlayer::playRestOfPass (const Piece& piece)
{
    // Only a pass that ran on up to its loop's end: a host loop may have cut it short.
    if (! continuous || previousLastBeat + piece.step + beatTolerance < piece.loopLength)
        return;

    // Entries that start after the pass's last sample, less than a sample before the loop's
    // end, sound on the wrap's sample, the first at or after their beat; the wrap ends them
    // there with the rest of the pass.
    for (const auto& e : piece.source->events)
        if (e.enabled && e.time.start > coveredUntil && e.time.start < piece.loopLength)
            startNote (e, piece.first, e.time.getEnd());
}

void SlotPlayer::collectEntries (const Modifiers::RenderOutput& source, const Span& span)
{
    collectedEvents.clear();

    // Every entry that starts by the piece's end and does not end before it.
    for (const auto& e : source.events)
    {
        if (! e.enabled || collectedEvents.size() >= collectCapacity)
            continue;

        if (e.time.start <= span.upTo && span.startsAfterFrom (e.time.getEnd()))
            collectedEvents.push_back (&e);
    }
}

void SlotPlayer::endNotesNoEntryKeeps (int sample)
{
    for (const auto* e : collectedEvents)
    {
        auto& note = noteOf (*e);
        if (note.status == NoteStatus::unconfirmed)
            note.status = NoteStatus::sounding;
    }

    // The rest stopped being played (a new slot, a stop): they end now.
    endSounding (sample, [] (const NoteState& note) { return note.status == NoteStatus::unconfirmed; });
}

void SlotPlayer::scheduleActions (const Piece& piece, const Span& span)
{
    actions.clear();
    uint32_t sequence = 0;

    for (const auto* e : collectedEvents)
    {
        const double s = e->time.start;
        const double end = e->time.getEnd();
        const bool hasLength = end > s;

        if (span.owns (s))
            actions.push_back ({ s, 1, startKind, e, sequence++ });
        else if (! span.startsAfterFrom (s) && hasLength && end > piece.firstBeat + beatTolerance)
            // Before everything else: the note was on before the piece began and still is.
            actions.push_back ({ -std::numeric_limits<double>::infinity(), 1, resumeKind, e, sequence++ });

        if (span.owns (end))
            actions.push_back ({ end, hasLength ? 0 : 2, endKind, e, sequence++ });
    }

    std::sort (actions.begin(), actions.end(), [] (const Action& a, const Action& b) {
        if (a.beat != b.beat)
            return a.beat < b.beat;
        if (a.order != b.order)
            return a.order < b.order;
        return a.sequence < b.sequence;
    });
}

void SlotPlayer::playActions (const Piece& piece)
{
    for (const auto& a : actions)
    {
        const auto& e = *a.entry;
        auto& note = noteOf (e);
        const double end = e.time.getEnd();

        switch (a.kind)
        {
            case startKind:
                startNote (e, sampleOf (a.beat, piece), end);
                break;

            case resumeKind:
                // An entry that began before the piece and whose note is not sounding (it began
                // before a jump, a restart or a stop of the drive) starts at the piece's first
                // sample.
                if (note.isIdle())
                    startNote (e, piece.first, end);
                else
                    note.endBeat = std::max (note.endBeat, end);
                break;

            default:
                // Only the entry that holds the note longest ends it.
                if (! note.isIdle() && ! (end < note.endBeat))
                {
                    const auto index = (int) (&note - notes.data());
                    writer.add ((uint8_t) (0x80 + index / 128), (uint8_t) (index % 128), 0, sampleOf (a.beat, piece));
                    setIdle (note);
                }
                break;
        }
    }
}

void SlotPlayer::fireMarkers (const Piece& piece, const Span& span)
{
    // Every armed switch marker of the source, whether or not its segment is active in this
    // piece: one the piece owns, or one less than the tolerance before its first beat, so a
    // switch armed just after a grid line happens at once.
    for (const auto& m : piece.source->noteSegments)
    {
        if (m.object == nullptr || m.object->fired || markers.size() >= markerCapacity)
            continue;

        const double b = m.start;
        const bool justBehind = b <= span.upTo && piece.firstBeat - b < markerTolerance;

        if (span.owns (b) || justBehind)
        {
            m.object->fired = true;
            markers.push_back ({ m.object->slot, sampleOf (std::max (piece.firstBeat, b), piece), b });
        }
    }
}

void SlotPlayer::drivePlayHeads (const Piece& piece, const Span& span)
{
    const auto playsIn = [&span] (const Modifiers::RenderOutput::Segment& s) {
        return s.start <= span.upTo && span.startsAfterFrom (std::max (s.start + s.length, s.start));
    };

    for (const auto& s : activePlayHeads)
        if (s.object != nullptr && (! piece.transportPlays || ! playsIn (s)))
            s.object->state.store (1);

    // Releasing these never frees: every play head is also held by the garbage collector.
    activePlayHeads.clear();

    for (const auto& s : piece.source->segments)
    {
        if (! s.active || s.object == nullptr || activePlayHeads.size() >= collectCapacity || ! playsIn (s))
            continue;

        s.object->state.store (0);
        s.object->position.store (s.length > 0.0 ? (piece.lastBeat - s.start) / s.length : 0.0);
        activePlayHeads.push_back (s);
    }
}

int SlotPlayer::sampleOf (double beat, const Piece& piece) const noexcept
{
    const auto begin = transport.beatPositions.begin() + piece.first;
    const auto it = std::lower_bound (begin, begin + piece.count, beat - beatTolerance);
    return piece.first + juce::jlimit (0, piece.count - 1, (int) (it - begin));
}

SlotPlayer::NoteState& SlotPlayer::noteOf (const TimedEvent& entry) noexcept
{
    return noteAt (clampChannel (entry.event.channel), entry.event.noteNum & 0x7F);
}

void SlotPlayer::setSounding (NoteState& note) noexcept
{
    note.status = NoteStatus::sounding;

    if (note.listPos < 0)
    {
        const auto index = (uint16_t) (&note - notes.data());
        note.listPos = numSounding;
        sounding[(size_t) numSounding++] = index;
    }
}

void SlotPlayer::setIdle (NoteState& note) noexcept
{
    note.status = NoteStatus::idle;

    if (note.listPos >= 0)
    {
        // Swap-remove: the last entry takes the freed place.
        const auto last = sounding[(size_t) --numSounding];
        sounding[(size_t) note.listPos] = last;
        notes[(size_t) last].listPos = note.listPos;
        note.listPos = -1;
    }
}

template <typename Predicate>
void SlotPlayer::endSounding (int sample, Predicate shouldEnd)
{
    int count = 0;
    for (int i = 0; i < numSounding; ++i)
        if (shouldEnd (notes[(size_t) sounding[(size_t) i]]))
            ending[(size_t) count++] = sounding[(size_t) i];

    std::sort (ending.begin(), ending.begin() + count);

    for (int i = 0; i < count; ++i)
    {
        const auto index = ending[(size_t) i];
        writer.add ((uint8_t) (0x80 + index / 128), (uint8_t) (index % 128), 0, sample);
        setIdle (notes[(size_t) index]);
    }
}

void SlotPlayer::endAllNotes (int sample)
{
    endSounding (sample, [] (const NoteState&) { return true; });
}

void SlotPlayer::startNote (const TimedEvent& entry, int sample, double endBeat)
{
    const int ch = clampChannel (entry.event.channel);
    const int k = entry.event.noteNum & 0x7F;
    auto& note = noteAt (ch, k);
    const bool wasSounding = ! note.isIdle();

    // A new start of a sounding note ends it first, so the new note-on follows its own note-off.
    if (wasSounding)
        writer.add ((uint8_t) (0x80 + ch), (uint8_t) k, 0, sample);

    const float r1 = std::min (random.nextFloat(), 0.9999999f);

    if (r1 <= entry.event.chance)
    {
        const float r2 = std::min (random.nextFloat(), 0.9999999f);
        const auto& e = entry.event;
        float v = e.velocity;

        if (e.randomVelocityMin != e.randomVelocityMax)
            v += e.randomVelocityMin + (e.randomVelocityMax - e.randomVelocityMin) * r2;

        writer.add ((uint8_t) (0x90 + ch), (uint8_t) k, midiVelocity (v), sample);
    }

    // A note that failed its chance counts as sounding: it is not drawn again while its entry
    // lasts, and gets its note-off like a sounded one.
    note.endBeat = wasSounding ? std::max (note.endBeat, endBeat) : endBeat;
    setSounding (note);
    note.channel = entry.event.channel;
}

} // namespace Kelo::Sequencer
