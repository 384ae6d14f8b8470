// VST 2 interface for JUCE's host code, from the clean-room FST headers (fst-dev), with two
// structures declared at the size the host code and plug-ins expect. Both are filled by the
// other side through a pointer the host hands over, so a short declaration is overrun:
// - FST declares the speaker arrangement's speakers as an open array, but JUCE's host code
//   sizes the arrangements it allocates as if the structure held eight speakers already.
// - FST's pin properties end with the 8-byte short label, but hosts built on the original
//   headers have a reserved tail of 48 bytes there, and plug-ins rely on it: JUCE's wrapper
//   copies up to 9 bytes into the short label ("Output L" and its zero).
#pragma once

#define VstSpeakerArrangement VstSpeakerArrangementOpen
#define VstPinProperties VstPinPropertiesShort
#include <pluginterfaces/fst/aeffect.h>
#undef VstPinProperties
#undef VstSpeakerArrangement

struct VstSpeakerArrangement
{
    int type;
    int numChannels;
    VstSpeakerProperties speakers[8];
};

struct VstPinProperties
{
    char label[64];
    int flags;
    int arrangementType;
    char shortLabel[8];
    char reserved[48];
};

static_assert (sizeof (VstPinProperties) == 128, "the pin properties of the original headers");
