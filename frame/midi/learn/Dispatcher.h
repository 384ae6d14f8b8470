#pragma once

#include "frame/midi/learn/RenderUntil.h"
#include "frame/midi/learn/State.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace Kelo::Midi::Learn
{
/** Offers a block's incoming messages to the learner and the handlers of a published learn
    state, and collects what passes on to the arpeggiator.

    For each event in order, by the learner's state:
    - armed: the message is captured for learning and passes on;
    - captured: it passes on, no handler is asked;
    - idle (or no learner): every handler whose matches accepts it is collected in list order.
      When any matched, renderUntil (p) runs first, so the caller renders everything before
      the message's sample p (consuming passedOn), then each collected handler handles it and
      the message is consumed. Otherwise it passes on.
    Events that are not complete short messages (SysEx, running status, cut short, a data
    byte above 127) are never offered or captured; they pass on unchanged.

    Audio thread: no locks, no allocation, as long as passedOn has room for the block. */
class Dispatcher
{
public:
    /** Handlers collected for one message before the overflow is handled in a second walk. */
    static constexpr size_t matchedCapacity = 100;

    Dispatcher();

    Dispatcher (const Dispatcher&) = delete;
    Dispatcher& operator= (const Dispatcher&) = delete;

    /** Clears passedOn, then dispatches incoming (see above). Positions stay those of the
        block. The caller renders the rest of the block afterwards. */
    void process (const State& state, const juce::MidiBuffer& incoming, juce::MidiBuffer& passedOn,
                  RenderUntil renderUntil);

private:
    std::vector<Handler*> matched;
};

} // namespace Kelo::Midi::Learn
