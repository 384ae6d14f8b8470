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

    if (range.jumped)
    {
        // Realigned to the block timeline's beat 0 after a transport jump.
        offset = 0.0;
        continuous = false;
        freshTimeline = true;
    }

    if (state == restartPending)
    {
        state = playing;
        offset = restartBeat;
        continuous = false;
        freshTimeline = true;
    }

    const int n = juce::jmax (0, range.numSamples);
    const bool transportPlays = range.transport->isPlaying();
    const double length = slot.length;
    const bool loops = slot.looping;

    // A looping slot of no length has no timeline to wrap into: it plays silence.
    const bool playable = transportPlays && state == playing && slot.playing
                          && (! loops || Modifiers::isPlayableLength (length));
    const auto& source = playable ? slot.cache : silence;

    transport.position.setIsPlaying (transportPlays);
    auto& beats = transport.beatPositions;
    beats.resize ((size_t) n);

    const bool wraps = loops && playable;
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

    const double step = range.transport->beatsPerSample;
    int first = 0;

    while (first < n)
    {
        // A piece runs while the timeline moves on smoothly: it ends where it goes back
        // (a wrap) or leaps ahead.
        int end = first + 1;
        while (end < n && ! (beats[(size_t) end] < beats[(size_t) end - 1])
               && ! (beats[(size_t) end] > beats[(size_t) end - 1] + step + maxCarriedGap))
            ++end;

        double hi = beats[(size_t) end - 1] + step;
        if (loops && playable)
            hi = std::min (hi, length);

        renderPiece (source, ! playable, first, end - first, hi, range);
        first = end;
    }

    std::sort (markers.begin(), markers.end(), [] (const Marker& a, const Marker& b) { return a.sample < b.sample; });
}

int SlotPlayer::sampleOf (double beat, int first, int count) const noexcept
{
    const auto begin = transport.beatPositions.begin() + first;
    const auto it = std::upper_bound (begin, begin + count, beat + beatTolerance);
    return juce::jlimit (0, count - 1, (int) (it - begin) - 1);
}

void SlotPlayer::setSounding (NoteState& note) noexcept
{
    note.status = 0;

    if (note.listPos < 0)
    {
        const auto index = (uint16_t) (&note - notes.data());
        note.listPos = numSounding;
        sounding[(size_t) numSounding++] = index;
    }
}

void SlotPlayer::setIdle (NoteState& note) noexcept
{
    note.status = 1;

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
        auto& note = notes[(size_t) index];
        writer.add ((uint8_t) (0x80 + index / 128), (uint8_t) (index % 128), 0, sample);
        setIdle (note);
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
    const bool wasSounding = note.status != 1;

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

void SlotPlayer::renderPiece (const Modifiers::RenderOutput& source, bool isSilence, int first, int count, double hi,
                              const Audio::BlockRange& range)
{
    const auto& beats = transport.beatPositions;
    const double f = beats[(size_t) first];
    const double last = std::max (beats[(size_t) (first + count - 1)], f);

    // The timeline went backwards (loop wrap, restart, jump back): every sounding note ends.
    const bool backwards = f < lastFirstBeat;
    if (backwards)
    {
        endAllNotes (first);
        continuous = false;
    }

    // A loop wrap (not a jump or a restart) passed the loop's start between two samples.
    const bool wrapped = backwards && ! freshTimeline && ! isSilence;
    freshTimeline = false;
    lastFirstBeat = f;

    // A leap forward (a host loop that wrapped back before the slot's start) is a new start
    // too: what lies in between is skipped, not played all at once.
    if (continuous && f > coveredUntil + maxCarriedGap)
        continuous = false;

    // The piece owns [lo, hi): from where the previous piece stopped when time ran on
    // without a break (a tempo change may leave a small gap or overlap), else from its start.
    const double lo = continuous ? std::min (coveredUntil, hi) : f;
    const auto at = [&] (double beat) { return beat + beatTolerance; };
    const auto inside = [&] (double beat) { return lo <= at (beat) && at (beat) < hi; };

    collectedEvents.clear();

    for (const auto& e : source.events)
    {
        if (! e.enabled || collectedEvents.size() >= collectCapacity)
            continue;

        const double s = e.time.start;
        const double end = e.time.getEnd();

        if (at (s) < hi && at (end) >= lo)
            collectedEvents.push_back (&e);
    }

    // Refresh every note a collected entry keeps; the rest stopped being played and end now.
    for (const auto* e : collectedEvents)
    {
        auto& note = noteAt (clampChannel (e->event.channel), e->event.noteNum & 0x7F);
        if (note.status == 2)
            note.status = 0;
    }

    endSounding (first, [] (const NoteState& note) { return note.status == 2; });

    actions.clear();
    uint32_t sequence = 0;

    for (const auto* e : collectedEvents)
    {
        const double s = e->time.start;
        const double end = e->time.getEnd();
        const bool hasLength = end > s;

        if (inside (s))
            actions.push_back ({ s, 1, startKind, e, sequence++ });
        else if (at (s) < lo && hasLength && at (end) > lo)
            // Before everything else: the note was on before the piece began.
            actions.push_back ({ -std::numeric_limits<double>::infinity(), 1, resumeKind, e, sequence++ });

        if (inside (end))
            actions.push_back ({ end, hasLength ? 0 : 2, endKind, e, sequence++ });
    }

    std::sort (actions.begin(), actions.end(), [] (const Action& a, const Action& b) {
        if (a.beat != b.beat)
            return a.beat < b.beat;
        if (a.order != b.order)
            return a.order < b.order;
        return a.sequence < b.sequence;
    });

    for (const auto& a : actions)
    {
        const auto& e = *a.entry;
        const int ch = clampChannel (e.event.channel);
        const int k = e.event.noteNum & 0x7F;
        auto& note = noteAt (ch, k);
        const double end = e.time.getEnd();

        switch (a.kind)
        {
            case startKind:
                startNote (e, first + sampleOf (a.beat, first, count), end);
                break;

            case resumeKind:
                // An entry that began before the piece and whose note is not sounding (it began
                // before a jump or a restart) starts at the piece's first sample.
                if (note.status == 1)
                    startNote (e, first, end);
                else
                    note.endBeat = std::max (note.endBeat, end);
                break;

            default:
                // Only the entry that holds the note longest ends it.
                if (note.status != 1 && ! (end < note.endBeat))
                {
                    writer.add ((uint8_t) (0x80 + ch), (uint8_t) k, 0, first + sampleOf (a.beat, first, count));
                    setIdle (note);
                }
                break;
        }
    }

    for (int i = 0; i < numSounding; ++i)
        notes[(size_t) sounding[(size_t) i]].status = 2;

    // Markers: every armed switch marker of the source, whether or not its segment is active
    // in this piece, that the piece passes. After a wrap the piece reaches back over the gap
    // to the loop's start, which fell between two samples.
    const double markerReach = std::max (markerTolerance, range.transport->beatsPerSample);
    const double markerLo = wrapped ? f - markerReach : lo;

    for (const auto& m : source.noteSegments)
    {
        if (m.object == nullptr || m.object->fired || markers.size() >= markerCapacity)
            continue;

        const double b = m.start;
        if (at (b) < hi && markerLo <= at (b))
        {
            m.object->fired = true;
            markers.push_back ({ m.object->slot, first + sampleOf (std::max (f, b), first, count), b });
        }
    }

    drivePlayHeads (source, range.transport->isPlaying(), lo, hi, last);

    coveredUntil = hi;
    continuous = ! isSilence;
}

void SlotPlayer::drivePlayHeads (const Modifiers::RenderOutput& source, bool transportPlays, double lo, double hi,
                                 double last)
{
    for (const auto& s : activePlayHeads)
    {
        const bool stillInside = s.start < hi && lo < std::max (s.start + s.length, s.start);
        if (s.object != nullptr && (! transportPlays || ! stillInside))
            s.object->state.store (1);
    }

    // Releasing these never frees: every play head is also held by the garbage collector.
    activePlayHeads.clear();

    for (const auto& s : source.segments)
    {
        if (! s.active || s.object == nullptr || activePlayHeads.size() >= collectCapacity)
            continue;

        if (! (s.start < hi && lo < std::max (s.start + s.length, s.start)))
            continue;

        s.object->state.store (0);
        s.object->position.store (s.length > 0.0 ? (last - s.start) / s.length : 0.0);
        activePlayHeads.push_back (s);
    }
}

} // namespace Kelo::Sequencer
