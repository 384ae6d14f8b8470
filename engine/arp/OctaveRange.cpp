/*
 * Keeps the editor's octave range and publishes it as one 64-bit atomic, with lowest + 2 in the
 * high 32 bits and highest + 2 in the low. Each parameter's callback keeps highest above lowest
 * before publishing, and reflect clamps loaded values, then publishes.
 */
#include "engine/arp/OctaveRange.h"

#include "frame/parameters/IntLike.h"

#include <algorithm>

namespace Kelo::Audio::Plugins::OrvexArp
{
OctaveRange::OctaveRange() noexcept : published (pack (lowest + 2, highest + 2)) {}

uint64_t OctaveRange::pack (int32_t lo, int32_t hi) noexcept
{
    // Casting through uint32_t first stops a negative lo from sign-extending over the high word;
    // the defaults -1 and 6 pack to (1 << 32) | 8.
    return ((uint64_t) (uint32_t) lo << 32) | (uint64_t) (uint32_t) hi;
}

std::pair<int32_t, int32_t> OctaveRange::getPublished() const noexcept
{
    const uint64_t v = published.load();
    return { (int32_t) (uint32_t) (v >> 32), (int32_t) (uint32_t) (v & 0xFFFFFFFFu) };
}

void OctaveRange::publish() noexcept
{
    const int32_t lo = lowest + 2;
    // The max keeps the published pair ordered even for a reversed loaded pair: lowest 5 and
    // highest 0 publish (7, 7).
    published.exchange (pack (lo, std::max (lo, highest + 2)));
}

ConnectedIntParam OctaveRange::getMinParam()
{
    return ConnectedIntParam (Parameters::Connector (new Parameters::IntRef<int32_t> (lowest, (float) minOctave,
                                                                                       (float) maxOctave - 1)),
                              CallbackFunc ([this] {
                                  // Lowest is at most 5, so highest rises to at most 6 and stays
                                  // inside its own range.
                                  highest = std::max (highest, lowest + 1);
                                  publish();
                              }));
}

ConnectedIntParam OctaveRange::getMaxParam()
{
    return ConnectedIntParam (Parameters::Connector (new Parameters::IntRef<int32_t> (highest, (float) minOctave + 1,
                                                                                       (float) maxOctave)),
                              CallbackFunc ([this] {
                                  lowest = std::min (lowest, highest - 1);
                                  publish();
                              }));
}

void OctaveRange::reflect (Reflector& r)
{
    int lo = lowest;
    int hi = highest;
    r.addProperty ("Min", lo);
    r.addProperty ("Max", hi);

    if (! r.isLoading())
        return;

    // Each value within its own parameter's range, so the note range the audio thread folds
    // into stays inside 0..127; the pair is not corrected one by the other.
    lowest = std::clamp (lo, minOctave, maxOctave - 1);
    highest = std::clamp (hi, minOctave + 1, maxOctave);

    publish();
}

} // namespace Kelo::Audio::Plugins::OrvexArp
