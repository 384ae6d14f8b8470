// The hook every format wrapper calls to make a plug-in instance.
#include "core/events/Broadcaster.h"
#include "product/Processor.h"
#include "frame/processor/WithEditor.h"
#include "ui/editor/frame/Editor.h"
#include "ui/toolkit/generic/GenericEditor.h"

/** On the thread on which the host creates the plug-in: its message thread, except under JUCE's
    VST 3 wrapper on Linux, which builds the plug-in on the host's own thread. The broadcasters
    its construction notifies (the default preset's load among them) belong to the instance
    being built, which no other thread notifies before it is returned. */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    const Kelo::Events::Broadcaster::PrivateConstruction building;

    // The frame cannot name the toolkit: a processor without an editor of its own (the private
    // ones the host never sees) shows the toolkit's generic editor.
    Kelo::GUI::GenericEditor::installAsDefault();
    return new Kelo::Audio::Plugin::WithEditor<Kelo::Audio::Plugins::OrvexArp::Processor,
                                               Kelo::GUI::Plugins::OrvexArp::Editor>();
}
