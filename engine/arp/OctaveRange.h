#pragma once

#include "core/reflection/Reflector.h"
#include "frame/parameters/UpdatingConnector.h"

#include <atomic>
#include <cstdint>
#include <utility>

namespace Kelo::Audio::Plugins::OrvexArp
{
/** A connector over an integer that runs its callback after every write made through it,
    whichever way (value, index, plain value, text, menu, loading). */
using ConnectedIntParam = Parameters::UpdatingConnector;

/** The octave range into which the pitch map folds its notes, in the editor's octave numbers
    (MIDI note n lies in octave n / 12 - 2). The editor writes lowest and highest on the
    message thread; the audio thread reads only the published pair, in one atomic load, so it
    always sees two values that belong together. */
class OctaveRange
{
public:
    static constexpr int32_t minOctave = -1;
    static constexpr int32_t maxOctave = 6;

    OctaveRange() noexcept;

    /** The lowest octave, -1 to 5; every write raises the highest above it when needed and
        publishes the pair. */
    ConnectedIntParam getMinParam();
    /** The highest octave, 0 to 6; every write lowers the lowest below it when needed and
        publishes the pair. */
    ConnectedIntParam getMaxParam();

    /** "Min" and "Max". Loading takes both as stored, without correcting one by the other,
        then publishes; a stored value outside its parameter's range is clamped to it. */
    void reflect (Reflector& r);

    /** (lowest + 2, the larger of that and highest + 2): times 12 the note range of the pitch
        map. Audio thread: one atomic load. */
    std::pair<int32_t, int32_t> getPublished() const noexcept;

    /** Publishes the pair as it stands. Message thread. */
    void publish() noexcept;

    int32_t lowest = -1;
    int32_t highest = 6;

private:
    static uint64_t pack (int32_t lo, int32_t hi) noexcept;

    std::atomic<uint64_t> published;
};

} // namespace Kelo::Audio::Plugins::OrvexArp
