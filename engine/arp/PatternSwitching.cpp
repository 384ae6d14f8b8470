/*
 * Defines the pattern controller's destructor and the keyswitch registration and retrigger of
 * PatternSwitching.
 */
#include "engine/arp/PatternSwitching.h"

#include "engine/arp/Keyswitches.h"
#include "engine/sequencer/LiveSlots.h"

namespace Kelo::Audio::Plugins::OrvexArp
{
MidiMetaSlot::~MidiMetaSlot() = default;

void PatternSwitching::addKeyswitches (Midi::Learn::State& learnState)
{
    for (size_t i = 0; i < keyswitchNotes.size(); ++i)
        createHandle (learnState, keyswitchNotes[i], (int32_t) i, [this] (int32_t index) { select (index); });
}

void PatternSwitching::retrigger (const Sequencer::PlaybackSlots& slots) noexcept
{
    // Requests the slot already playing again; without live slots no request is made.
    if (slots.liveSlots != nullptr)
        pendingSlot = slots.liveSlots->current.load();
}

} // namespace Kelo::Audio::Plugins::OrvexArp
