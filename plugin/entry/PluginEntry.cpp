// The hook every format wrapper calls to make a plug-in instance.
#include "engine/orvexarp/Processor.h"
#include "ui/toolkit/generic/GenericEditor.h"

/** On the thread on which the host creates the plug-in (its message thread). */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The frame cannot name the toolkit: the processor shows the toolkit's generic editor.
    Kelo::GUI::GenericEditor::installAsDefault();
    return new Kelo::Audio::Plugins::OrvexArp::Processor();
}
