#pragma once

#include "core/events/Broadcaster.h"
#include "core/events/SharedTimer.h"
#include "core/realtime/GUIToRealTime.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Kelo::Audio::Plugins::OrvexArp
{
/** The table that turns pattern rows into the notes that sound, as the audio thread builds
    it from the held notes. Copying one map into another allocates nothing as long as the
    target's held list has its reserve. */
struct PitchMap
{
    static constexpr size_t numRows = 128;
    static constexpr size_t maxNotesPerRow = 128;
    /** Every note number can be held at once. */
    static constexpr size_t maxHeld = 128;

    struct Row
    {
        int32_t count = 0;
        std::array<int32_t, maxNotesPerRow> notes {};
    };

    PitchMap();
    PitchMap (const PitchMap& other);
    PitchMap& operator= (const PitchMap& other);

    std::array<Row, numRows> rows {};
    /** The note range the map folds into (low, high). */
    std::pair<int32_t, int32_t> noteBounds { 0, 127 };
    /** The held notes, ascending. */
    std::vector<int32_t> sortedHeld;
};

/** The editor's copy of the pitch map, so the piano roll can label each row with the note it
    plays. The audio thread publishes maps through a five-slot ring (the usual hand-over,
    here with the audio thread as the writer) and counts its publications; a polled listener
    on the count copies the newest map into `mapping` on the message thread and notifies the
    broadcaster. */
class GUIMapping : public Events::HasBroadcaster
{
public:
    GUIMapping();

    GUIMapping (const GUIMapping&) = delete;
    GUIMapping& operator= (const GUIMapping&) = delete;

    /** Copies map into the ring and counts the publication. Audio thread: no locks, no
        allocation (map's held list holds at most PitchMap::maxHeld notes). */
    void publish (const PitchMap& map);

    /** Copies the newest published map into mapping and notifies. Message thread (called by
        the listener when the count changed). */
    void receive();

    /** The editor's copy. Message thread. */
    PitchMap mapping;

    std::atomic<int32_t> changeCounter { 0 };

private:
    // Built on the heap: five maps of 66 kB each.
    std::unique_ptr<GUIToRealTime<PitchMap>> ring;
    Events::AtomicFlagListener listener;
};

} // namespace Kelo::Audio::Plugins::OrvexArp
