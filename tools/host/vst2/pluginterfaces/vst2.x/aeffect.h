// VST 2 interface for JUCE's host code, from the clean-room FST headers (fst-dev), with one fix.
// FST declares the speaker arrangement's speakers as an open array, but JUCE's host code sizes
// the arrangements it allocates as if the structure held eight speakers already: over FST's
// declaration every arrangement it fills overruns its heap block. The host gets the declaration
// it expects.
#pragma once

#define VstSpeakerArrangement VstSpeakerArrangementOpen
#include <pluginterfaces/fst/aeffect.h>
#undef VstSpeakerArrangement

struct VstSpeakerArrangement
{
    int type;
    int numChannels;
    VstSpeakerProperties speakers[8];
};
