#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Kelo::Sequencer
{
/** The swing amount in percent, -200 to 200; only its texts differ from an integer parameter. */
class SwingParam : public juce::AudioParameterInt
{
public:
    using juce::AudioParameterInt::AudioParameterInt;

    /** The plain value followed by "%": 0%, -35%, 200%. */
    juce::String getText (float normalised, int maximumLength) const override;
    /** The text's leading number, limited to [-200, 200]; "35%" and "35" are the same. */
    float getValueForText (const juce::String& text) const override;
};

} // namespace Kelo::Sequencer
