#include "frame/midi/learn/Section.h"

namespace Kelo::Midi::Learn
{
Section::Section()
{
    state.learner = &learner;
    ring.push (state);

    // Message thread: every change of the handler list reaches the audio thread.
    publisher.callback = CallbackFunc ([this] { ring.push (state); });
    state.broadcaster.add (publisher);
}

void Section::process (const juce::MidiBuffer& incoming, juce::MidiBuffer& passedOn, RenderUntil renderUntil)
{
    dispatcher.process (ring.read(), incoming, passedOn, renderUntil);
}

} // namespace Kelo::Midi::Learn
