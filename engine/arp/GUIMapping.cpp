/*
 * Hands pitch maps from the audio thread to the editor. publish copies a map into the ring and
 * bumps the atomic counter; the listener watching that counter calls receive, which reads the ring
 * into mapping and notifies. Copying reserves the held list first.
 */
#include "engine/arp/GUIMapping.h"

#include <algorithm>

namespace Kelo::Audio::Plugins::OrvexArp
{
PitchMap::PitchMap()
{
    sortedHeld.reserve (maxHeld);
}

PitchMap::PitchMap (const PitchMap& other) : PitchMap()
{
    *this = other;
}

PitchMap& PitchMap::operator= (const PitchMap& other)
{
    if (this == &other)
        return *this;

    rows = other.rows;
    noteBounds = other.noteBounds;

    // assign into the reserved list: no allocation while the source fits the reserve.
    const auto n = std::min (other.sortedHeld.size(), maxHeld);
    // Truncates to maxHeld, so a longer source loses its highest held notes, as the list is
    // ascending.
    sortedHeld.assign (other.sortedHeld.begin(), other.sortedHeld.begin() + (std::ptrdiff_t) n);
    return *this;
}

GUIMapping::GUIMapping()
    : ring (std::make_unique<GUIToRealTime<PitchMap>>()),
      listener (&changeCounter, CallbackFunc ([this] { receive(); }))
{
}

void GUIMapping::publish (const PitchMap& map)
{
    ring->push (map);
    changeCounter.fetch_add (1);
}

void GUIMapping::receive()
{
    mapping = ring->read();
    broadcaster.notify();
}

} // namespace Kelo::Audio::Plugins::OrvexArp
